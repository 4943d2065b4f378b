#pragma once
// The activity list as the gallery tiles see it: the delegate of the tiles
// and of their avatars, and the target of the tiles' buttons. Each action
// gets the button; its tag tells the activity (GalleryTileFilling.h).

#include "app/activities/ZZGallerySliderCellDelegate.h"
#include "app/frame/views/AvatarImageViewDelegate.h"

class UIButton;

class GalleryTileOwner : public ZZGallerySliderCellDelegate, public AvatarImageViewDelegate {
 public:
  // The join button (tag: the item number).
  virtual void joinedGame(UIButton& sender) = 0;
  // The publish button (tag: the item number).
  virtual void publishingImage(UIButton& sender) = 0;
  // Either count button (tag: the list index).
  virtual void push(UIButton& sender) = 0;
};
