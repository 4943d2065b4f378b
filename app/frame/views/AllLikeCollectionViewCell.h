#pragma once
// The round bubble that closes a likers strip, from the layout file
// "AllLikeCollectionViewCell"; owners put the like count in `lab`.

#include <memory>

#include "platform/ui/UICollectionViewCell.h"

class UILabel;

class AllLikeCollectionViewCell : public UICollectionViewCell {
 public:
  static constexpr const char* kNibName = "AllLikeCollectionViewCell";

  explicit AllLikeCollectionViewCell(const CGRect& frame = CGRectZero) : UICollectionViewCell(frame) {}

  std::shared_ptr<UILabel> lab() const { return lab_; }
  void setLab(const std::shared_ptr<UILabel>& label) { lab_ = label; }

  // Rounds the label into a bubble with a thin dark grey ring.
  void awakeFromNib() override;
  static void registerLayoutClass();

 private:
  std::shared_ptr<UILabel> lab_;
};
