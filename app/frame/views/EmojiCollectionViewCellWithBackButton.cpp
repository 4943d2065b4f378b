/*
 * Builds the emoji keyboard's delete key: a grey-tinted system button of kItemSide square showing
 * the "backButton" image. The button only shows the picture, and its highlight uses the same grey
 * as the emoji cells.
 */
#include "app/frame/views/EmojiCollectionViewCellWithBackButton.h"

#include "app/frame/views/EmojiKeyboardStyle.h"
#include "platform/image/UIImage.h"
#include "platform/ui/UIButton.h"

std::shared_ptr<EmojiCollectionViewCellWithBackButton> EmojiCollectionViewCellWithBackButton::initWithFrame(
    const CGRect& frame) {
  auto cell = std::make_shared<EmojiCollectionViewCellWithBackButton>(frame);
  cell->backButton_ = UIButton::buttonWithType(UIButtonType::System);
  cell->backButton_->setFrame(CGRectMake(0, 0, EmojiKeyboardStyle::kItemSide, EmojiKeyboardStyle::kItemSide));
  cell->backButton_->setTintColor(UIColor::grayColor());
  cell->backButton_->setImage_forState(UIImage::imageNamed(kImageName), UIControlStateNormal);
  // With interaction off the button never takes the touch, so the grid selects and highlights the
  // cell instead.
  cell->backButton_->setUserInteractionEnabled(false);
  cell->contentView()->addSubview(cell->backButton_);
  return cell;
}

void EmojiCollectionViewCellWithBackButton::setHighlighted(bool highlighted) {
  UICollectionViewCell::setHighlighted(highlighted);
  setBackgroundColor(highlighted ? EmojiKeyboardStyle::highlightColor() : UIColor::clearColor());
}
