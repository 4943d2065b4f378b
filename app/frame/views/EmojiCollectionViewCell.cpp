/*
 * Builds one emoji key. The factory adds a 30-point centred label that covers the content view,
 * and emoji() and setEmoji() read and write that label's text. img() makes an image view of the
 * cell's size on first use. A highlight turns the background to the keyboard's grey.
 */
#include "app/frame/views/EmojiCollectionViewCell.h"

#include "app/frame/views/EmojiKeyboardStyle.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

std::shared_ptr<EmojiCollectionViewCell> EmojiCollectionViewCell::initWithFrame(const CGRect& frame) {
  auto cell = std::make_shared<EmojiCollectionViewCell>(frame);
  const CGSize size = frame.size;
  cell->emojiLabel_ = UILabel::initWithFrame(CGRectMake(0, 0, size.width, size.height));
  cell->emojiLabel_->setFont(UIFont::systemFontOfSize(30));
  cell->emojiLabel_->setTextAlignment(NSTextAlignment::Center);
  // A grid may make its cells before it knows their size: keep covering the cell.
  cell->emojiLabel_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  cell->contentView()->addSubview(cell->emojiLabel_);
  return cell;
}

// A cell made without the factory has no label and gives an empty string.
std::string EmojiCollectionViewCell::emoji() const { return emojiLabel_ ? emojiLabel_->text() : std::string(); }

void EmojiCollectionViewCell::setEmoji(const std::string& emoji) {
  // Without a label, setting an emoji does nothing.
  if (emojiLabel_) emojiLabel_->setText(emoji);
}

std::shared_ptr<UIImageView> EmojiCollectionViewCell::img() {
  if (!img_) {
    img_ = UIImageView::initWithFrame(CGRectMake(0, 0, bounds().size.width, bounds().size.height));
    img_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    // Added to the cell itself rather than to its content view.
    addSubview(img_);
  }
  return img_;
}

void EmojiCollectionViewCell::setHighlighted(bool highlighted) {
  // The base call comes first so the cell keeps its highlighted state; the grey background is
  // shared with the delete key.
  UICollectionViewCell::setHighlighted(highlighted);
  setBackgroundColor(highlighted ? EmojiKeyboardStyle::highlightColor() : UIColor::clearColor());
}
