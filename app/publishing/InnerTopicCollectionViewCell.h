#pragma once
// One tag of the tag board: a toggle button filling the cell.

#include <memory>

#include "app/frame/views/DigButton.h"
#include "platform/ui/UICollectionViewCell.h"

class InnerTopicCollectionViewCell : public UICollectionViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "topicCell";

  static std::shared_ptr<InnerTopicCollectionViewCell> initWithFrame(const CGRect& frame);
  explicit InnerTopicCollectionViewCell(const CGRect& frame = CGRectZero) : UICollectionViewCell(frame) {}

  // Made once, with the cell's bounds: black title (white when on), system
  // font 13, 1-point grey border, corner radius 3.
  std::shared_ptr<DigButton> topicButton();
  // Colours the button for its selected state.
  static void pressButton(DigButton& button);

 private:
  std::shared_ptr<DigButton> topicButton_;
};
