#pragma once
// One emoji of the emoji keyboard: the emoji large and centred, a grey
// background while a finger rests on it.

#include <memory>
#include <string>

#include "platform/ui/UICollectionViewCell.h"

class UIImageView;
class UILabel;

class EmojiCollectionViewCell : public UICollectionViewCell {
 public:
  static std::shared_ptr<EmojiCollectionViewCell> initWithFrame(const CGRect& frame);
  // Use the factory: it builds the label.
  explicit EmojiCollectionViewCell(const CGRect& frame = CGRectZero) : UICollectionViewCell(frame) {}

  std::shared_ptr<UILabel> emojiLabel() const { return emojiLabel_; }
  void setEmojiLabel(const std::shared_ptr<UILabel>& label) { emojiLabel_ = label; }
  // What the label shows.
  std::string emoji() const;
  void setEmoji(const std::string& emoji);
  // An image view of the cell's size, made on first use.
  std::shared_ptr<UIImageView> img();
  void setImg(const std::shared_ptr<UIImageView>& img) { img_ = img; }

  void setHighlighted(bool highlighted) override;

 private:
  std::shared_ptr<UILabel> emojiLabel_;
  std::shared_ptr<UIImageView> img_;
};
