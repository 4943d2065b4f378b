/*
 * Builds a gallery tile's subviews once, then adjusts them as the gallery places the tile.
 * initWithFrame constructs the tile and calls build, which lays out the screen-wide poster, hot
 * badge, dark mask, half-scale title, hidden time label, two count buttons, two overlapping action
 * buttons and a row of avatars. setIndex sets the mask and background for the tile's position and
 * re-seats the poster. revisePositionAtFirstCell restores full size and a roomier layout on the
 * tile tagged 1, and the setters write the texts and counts.
 */
#include "app/activities/ZZGallerySliderCell.h"

#include "app/base/server/PublicMethod.h"
#include "app/base/util/CountText.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/DigButton.h"
#include "platform/foundation/Log.h"
#include "platform/image/UIImage.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIFont.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"

namespace {

CGFloat screenWidth() { return UIScreen::mainScreen().bounds().size.width; }

UIColor tileBackground() { return UIColor::colorWithRed_green_blue_alpha(0.937255, 0.937255, 0.956863, 1); }

// The poster's y inside a tile whose top is `tileY` in the gallery at rest.
CGFloat restingPosterY(CGFloat tileY) { return tileY / -568 * 160 - 30; }

// Both count buttons share this look: the same icon for normal and selected, no highlighted
// background, and a white " 0" title until a count is set.
std::shared_ptr<DigButton> countButton(const CGRect& frame) {
  auto button = DigButton::buttonWithType(UIButtonType::Custom);
  button->setFrame(frame);
  button->setImage_forState(UIImage::imageNamed("button_03"), UIControlStateNormal);
  button->setImage_forState(UIImage::imageNamed("button_03"), UIControlStateSelected);
  button->setBackgroundImage_forState(nullptr, UIControlStateHighlighted);
  button->setTitle_forState(" 0", UIControlStateNormal);
  button->setTitleColor_forState(UIColor::whiteColor(), UIControlStateNormal);
  button->setBackgroundColor(UIColor::clearColor());
  button->titleLabel()->setFont(UIFont::systemFontOfSize(14));
  return button;
}

// A 100×30 outlined button centred on centre, with white text on a clear background.
std::shared_ptr<UIButton> actionButton(CGPoint centre) {
  auto button = UIButton::buttonWithType(UIButtonType::Custom);
  button->setBounds(CGRectMake(0, 0, 100, 30));
  button->setCenter(centre);
  button->setTitleColor_forState(UIColor::whiteColor(), UIControlStateNormal);
  button->titleLabel()->setFont(UIFont::systemFontOfSize(14));
  button->layer()->setBorderWidth(1);
  button->layer()->setBorderColor(UIColor::lightGrayColor());
  button->layer()->setCornerRadius(4);
  button->setBackgroundImage_forState(nullptr, UIControlStateHighlighted);
  button->setBackgroundColor(UIColor::clearColor());
  return button;
}

}  // namespace

// The members that setIndex, reset and the setters use are made only by build, which this factory
// calls right after construction.
std::shared_ptr<ZZGallerySliderCell> ZZGallerySliderCell::initWithFrame(const CGRect& frame) {
  auto tile = std::make_shared<ZZGallerySliderCell>(frame);
  tile->build();
  return tile;
}

ZZGallerySliderCell::ZZGallerySliderCell(const CGRect& frame) : UICollectionViewCell(frame) {}

void ZZGallerySliderCell::build() {
  const CGFloat w = frame().size.width;
  const CGFloat W = screenWidth();
  const CGFloat cx = contentView()->center().x;
  setClipsToBounds(true);

  // The poster spans the screen, not the tile, and sits at restingPosterY of the tile's top: a
  // tile at y 0 puts it at -30, and one at y 568 at 568 / -568 × 160 - 30 = -190.
  imageView_ = UIImageView::initWithFrame(CGRectMake(0, restingPosterY(frame().origin.y), W, kPosterHeight));
  imageView_->setContentMode(UIViewContentMode::ScaleAspectFill);

  hotImageView_ = UIImageView::initWithFrame(CGRectMake(15, 0, 18, 36));
  hotImageView_->setContentMode(UIViewContentMode::ScaleAspectFill);

  maskView_ = UIView::initWithFrame(CGRectMake(0, 0, w, kMaskHeight));
  maskView_->setBackgroundColor(UIColor::blackColor());
  maskView_->setAlpha(0.6);

  nameTitle_ = UILabel::initWithFrame(CGRectMake(10, 60, w - 20, 60));
  nameTitle_->setTextColor(UIColor::whiteColor());
  nameTitle_->setFont(UIFont::systemFontOfSize(17));
  nameTitle_->setTextAlignment(NSTextAlignment::Center);
  nameTitle_->setBackgroundColor(UIColor::clearColor());
  // Drawn at half size until revisePositionAtFirstCell restores full scale.
  nameTitle_->layer()->setTransform(CATransform3DMakeScale(0.5, 0.5, 1));

  timeTitle_ = UILabel::initWithFrame(CGRectMake(10, 200, 250, 20));
  timeTitle_->setTextColor(UIColor::whiteColor());
  timeTitle_->setFont(UIFont::systemFontOfSize(11));
  timeTitle_->setTextAlignment(NSTextAlignment::Left);
  timeTitle_->setBackgroundColor(UIColor::clearColor());
  // Invisible until revisePositionAtFirstCell sets alpha 0.85.
  timeTitle_->setAlpha(0);

  // 55 wide, so the two lie side by side and the second ends 5 points
  // inside the screen's edge.
  photoCountButton_ = countButton(CGRectMake(w - 115, 200, 55, 30));
  zavofanCountButton_ = countButton(CGRectMake(w - 60, 200, 55, 30));

  // Under the half-size title, whose frame starts at y 75.
  const CGFloat buttonY = nameTitle_->frame().origin.y + 70;
  joinGameButton_ = actionButton(CGPointMake(cx, buttonY));
  // The join and publish buttons share one centre, so they overlap.
  pubLishButton_ = actionButton(CGPointMake(cx, buttonY));

  for (std::size_t i = 0; i < avatars_.size(); ++i) {
    auto avatar = AvatarImageView::initWithFrame(CGRectMake(0, 0, 30, 30));
    // The avatars sit 35 points below the action buttons, spread around the centre by
    // kAvatarOffsets.
    avatar->setCenter(CGPointMake(cx + kAvatarOffsets[i], pubLishButton_->center().y + 35));
    avatar->setBackgroundColor(UIColor::clearColor());
    avatar->setUserInteractionEnabled(true);
    avatars_[i] = avatar;
  }

  // The add order sets the stacking: the mask covers the poster and the hot badge, and the texts,
  // buttons and avatars lie above the mask.
  addSubview(imageView_);
  addSubview(hotImageView_);
  addSubview(maskView_);
  addSubview(nameTitle_);
  addSubview(timeTitle_);
  addSubview(photoCountButton_);
  addSubview(zavofanCountButton_);
  addSubview(joinGameButton_);
  addSubview(pubLishButton_);
  for (const auto& avatar : avatars_) addSubview(avatar);
}

void ZZGallerySliderCell::setIndex(NSUInteger index) {
  cellIndex_ = index;
  // Item 0, the placeholder, gets no mask and a grey background; item 1 gets a light 0.2 veil, and
  // later items 0.6. The poster is then re-seated for the tile's current frame.
  if (index == 0) {
    maskView_->setAlpha(0);
    setBackgroundColor(UIColor::lightGrayColor());
  } else {
    maskView_->setAlpha(index == 1 ? 0.2 : 0.6);
    setBackgroundColor(tileBackground());
  }
  setImageViewPostion();
}

void ZZGallerySliderCell::setImageViewPostion() {
  if (!imageView_) return;
  imageView_->setFrame(CGRectMake(0, restingPosterY(frame().origin.y), screenWidth(), kPosterHeight));
}

// Clears only the poster and the two texts; counts, mask and buttons keep their state.
void ZZGallerySliderCell::reset() {
  imageView_->setImage(nullptr);
  nameTitle_->setText("");
  timeTitle_->setText("");
}

void ZZGallerySliderCell::revisePositionAtFirstCell() {
  // Only the tile tagged 1 is changed; any other returns at once.
  if (tag() != 1) return;
  const CGFloat W = screenWidth();
  const CGFloat cx = contentView()->center().x;
  const CATransform3D fullSize = CATransform3DMakeScale(1, 1, 1);

  const CGSize timeSize = timeTitle_->frame().size;
  // Keeps the time label's size and moves it to (10, 200), now visible.
  timeTitle_->setFrame(CGRectMake(10, 200, timeSize.width, timeSize.height));
  timeTitle_->setAlpha(0.85);

  nameTitle_->layer()->setTransform(fullSize);
  nameTitle_->setCenter(CGPointMake(W / 2, 60));

  // The full-size title, centred at y 60, has its 60-point-tall frame start at y 30, so the
  // buttons land at y 130 and the avatars 49 below that, at 179.
  const CGFloat buttonY = nameTitle_->frame().origin.y + 100;
  for (const auto& button : {joinGameButton_, pubLishButton_}) {
    button->layer()->setTransform(fullSize);
    button->setCenter(CGPointMake(cx, buttonY));
  }
  for (std::size_t i = 0; i < avatars_.size(); ++i) {
    avatars_[i]->layer()->setTransform(fullSize);
    avatars_[i]->setCenter(CGPointMake(cx + kAvatarOffsets[i], pubLishButton_->center().y + 49));
  }
  LOG_DEBUG("显示在第一个");
}

void ZZGallerySliderCell::setNameLabel(const std::string& text) { nameTitle_->setAttributedText(NSAttributedString(text)); }

void ZZGallerySliderCell::setDescLabel(const std::optional<std::string>& text) {
  // An absent or empty text leaves the label as it was; otherwise the label is resized to 200×30
  // at its current y.
  if (!text || text->empty()) return;
  timeTitle_->setAttributedText(NSAttributedString(*text));
  timeTitle_->setFrame(CGRectMake(10, timeTitle_->frame().origin.y, 200, 30));
}

void ZZGallerySliderCell::setPhotoCount(const std::string& count) {
  photoCount_ = count;
  setCount(*photoCountButton_, count);
}

void ZZGallerySliderCell::setZavofanCount(const std::string& count) {
  zavofanCount_ = count;
  setCount(*zavofanCountButton_, count);
}

void ZZGallerySliderCell::setCount(DigButton& button, const std::string& count) {
  // The leading space matches the " 0" title each count button starts with.
  const std::string title = " " + CountText::brief(count, "0");
  button.setTitle_forState(title, UIControlStateNormal);
}
