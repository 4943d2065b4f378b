#pragma once
// One tile of the activity gallery: the poster under a black veil, the hot
// badge, title and dates, works and participant counts, up to five
// participant avatars and one action button (join, publish, or a state
// text). The tile sets its resting look; the gallery layout moves and fades
// its subviews while the gallery scrolls (ZZGallerySliderLayout.h), and
// GalleryTileFilling.h fills it from an activity.
//
// The subviews sit on the tile itself, not on its content view, stacked in
// this order from the bottom: poster, badge, mask, name, time, the two count
// buttons, join, publish, avatars 1 to 5. The tile clips them.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "app/activities/ZZGallerySliderCellDelegate.h"
#include "platform/ui/UICollectionViewCell.h"

class AvatarImageView;
class DigButton;
class UIButton;
class UIImageView;
class UILabel;

class ZZGallerySliderCell : public UICollectionViewCell {
 public:
  static constexpr CGFloat kPosterHeight = 360;
  static constexpr CGFloat kMaskHeight = 250;
  // Avatar centres from the tile's centre line.
  static constexpr std::array<CGFloat, 5> kAvatarOffsets{-80, -40, 0, 40, 80};

  // Builds the subviews at their resting geometry for a tile at `frame`.
  static std::shared_ptr<ZZGallerySliderCell> initWithFrame(const CGRect& frame);
  explicit ZZGallerySliderCell(const CGRect& frame = CGRectZero);

  const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
  const std::shared_ptr<UIImageView>& hotImageView() const { return hotImageView_; }
  const std::shared_ptr<UIView>& maskView() const { return maskView_; }
  const std::shared_ptr<UILabel>& nameTitle() const { return nameTitle_; }
  const std::shared_ptr<UILabel>& timeTitle() const { return timeTitle_; }
  const std::shared_ptr<DigButton>& photoCountButton() const { return photoCountButton_; }
  const std::shared_ptr<DigButton>& zavofanCountButton() const { return zavofanCountButton_; }
  const std::shared_ptr<UIButton>& joinGameButton() const { return joinGameButton_; }
  const std::shared_ptr<UIButton>& pubLishButton() const { return pubLishButton_; }
  const std::shared_ptr<AvatarImageView>& avatar1() const { return avatars_[0]; }
  const std::shared_ptr<AvatarImageView>& avatar2() const { return avatars_[1]; }
  const std::shared_ptr<AvatarImageView>& avatar3() const { return avatars_[2]; }
  const std::shared_ptr<AvatarImageView>& avatar4() const { return avatars_[3]; }
  const std::shared_ptr<AvatarImageView>& avatar5() const { return avatars_[4]; }
  // Avatars 1 to 5.
  const std::array<std::shared_ptr<AvatarImageView>, 5>& avatars() const { return avatars_; }

  // The counts last given.
  const std::string& photoCount() const { return photoCount_; }
  const std::string& zavofanCount() const { return zavofanCount_; }
  // The count button's title becomes " 0" for an empty text or "0", else a
  // space and the count cut to 万 and 亿.
  void setPhotoCount(const std::string& count);
  void setZavofanCount(const std::string& count);

  NSUInteger cellIndex() const { return cellIndex_; }
  // Stores the item number and gives the tile its resting veil: none on a
  // light grey tile for the placeholder (item 0), 0.2 for item 1, 0.6 for
  // later items; then places the poster.
  void setIndex(NSUInteger index);
  // The poster at the parallax of a gallery at rest: y = -(tile y) / 568 x 160 - 30.
  void setImageViewPostion();
  // Clears the poster and the name and time texts.
  void reset();
  // For the tile tagged 1 only: the look of the front tile (time label shown,
  // title, buttons and avatars at full size).
  void revisePositionAtFirstCell();
  void setNameLabel(const std::string& text);
  // A present, non-empty text becomes the time label's text, and the label
  // 200 x 30 at x 10.
  void setDescLabel(const std::optional<std::string>& text);

  std::shared_ptr<ZZGallerySliderCellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<ZZGallerySliderCellDelegate>& delegate) { delegate_ = delegate; }
  const std::string& currentBackURL() const { return currentBackURL_; }
  void setCurrentBackURL(std::string url) { currentBackURL_ = std::move(url); }

 private:
  void build();
  static void setCount(DigButton& button, const std::string& count);

  std::shared_ptr<UIImageView> imageView_;
  std::shared_ptr<UIImageView> hotImageView_;
  std::shared_ptr<UIView> maskView_;
  std::shared_ptr<UILabel> nameTitle_;
  std::shared_ptr<UILabel> timeTitle_;
  std::shared_ptr<DigButton> photoCountButton_;
  std::shared_ptr<DigButton> zavofanCountButton_;
  std::shared_ptr<UIButton> joinGameButton_;
  std::shared_ptr<UIButton> pubLishButton_;
  std::array<std::shared_ptr<AvatarImageView>, 5> avatars_;
  std::string photoCount_;
  std::string zavofanCount_;
  NSUInteger cellIndex_ = 0;
  std::weak_ptr<ZZGallerySliderCellDelegate> delegate_;
  std::string currentBackURL_;
};
