#pragma once
// The toggle behind every like, dig, follow, tag and tick control. Each tap
// flips its selected state, records it in digStatus and plays a short scale
// pop on its image. Its own toggle is the first action of touch-up-inside, so
// an owner's action added later already sees the new state.

#include <memory>

#include "platform/ui/UIButton.h"

class UIImage;

class DigButton : public UIButton {
 public:
  // The layer key the pop runs under; a new tap replaces a running pop.
  static constexpr const char* kPopAnimationKey = "SHOW";

  static std::shared_ptr<DigButton> buttonWithType(UIButtonType type);
  static std::shared_ptr<DigButton> initWithFrame(const CGRect& frame);
  // Also the layout files' maker.
  explicit DigButton(const CGRect& frame = CGRectZero);

  // Touch-up-inside: flip, record, pop.
  void dig();

  NSInteger digStatus() const { return digStatus_; }
  // Stores the number as it is and selects the button for any number but 0;
  // no pop.
  void setDigStatus(NSInteger status);

  std::shared_ptr<UIImage> imageNormal() const { return imageNormal_; }
  void setImageNormal(const std::shared_ptr<UIImage>& image);
  std::shared_ptr<UIImage> imageSelected() const { return imageSelected_; }
  void setImageSelected(const std::shared_ptr<UIImage>& image);

  static void registerLayoutClass();

 private:
  NSInteger digStatus_ = 0;
  std::shared_ptr<UIImage> imageNormal_;
  std::shared_ptr<UIImage> imageSelected_;
};
