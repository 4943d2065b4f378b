#pragma once
// The delete key of the emoji keyboard (the last item of every page). Its
// button only shows the picture: the tap goes to the cell and the grid.

#include <memory>

#include "platform/ui/UICollectionViewCell.h"

class UIButton;

class EmojiCollectionViewCellWithBackButton : public UICollectionViewCell {
 public:
  static constexpr const char* kImageName = "backButton";

  static std::shared_ptr<EmojiCollectionViewCellWithBackButton> initWithFrame(const CGRect& frame);
  // Use the factory: it builds the button.
  explicit EmojiCollectionViewCellWithBackButton(const CGRect& frame = CGRectZero) : UICollectionViewCell(frame) {}

  std::shared_ptr<UIButton> backButton() const { return backButton_; }
  void setBackButton(const std::shared_ptr<UIButton>& button) { backButton_ = button; }

  void setHighlighted(bool highlighted) override;

 private:
  std::shared_ptr<UIButton> backButton_;
};
