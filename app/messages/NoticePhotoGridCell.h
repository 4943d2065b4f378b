#pragma once
// The photo row of an older mention: a grid of the mentioned work's photos
// (thumbnail cells "GradientCell", three columns of a third of the screen
// width with gaps of 2.5 points; one photo as a square of the cell's width),
// with a follow toggle and a report toggle. It stands in for the shared
// grid cell of the table cell family until that family is built; it keeps
// its geometry and names.

#include <memory>
#include <string>

#include "platform/ui/UITableViewCell.h"

class DigButton;
class UICollectionView;

class NoticePhotoGridCell : public UITableViewCell {
 public:
  static constexpr const char* kPhotoCellIdentifier = "GradientCell";
  static constexpr CGFloat kGap = 2.5;

  static std::shared_ptr<NoticePhotoGridCell> initWithStyle_reuseIdentifier(UITableViewCellStyle style,
                                                                           const std::string& reuseIdentifier);
  // Use the factory: it adds the subviews.
  NoticePhotoGridCell(UITableViewCellStyle style, std::string reuseIdentifier)
      : UITableViewCell(style, std::move(reuseIdentifier)) {}

  const std::shared_ptr<UICollectionView>& collectionView() const { return collectionView_; }
  // "+关注" / "取消关注".
  const std::shared_ptr<DigButton>& followButton() const { return followButton_; }
  // " 举报" / " 已举报"; hidden until the owner shows it.
  const std::shared_ptr<DigButton>& accusationButton() const { return accusationButton_; }

  // Sizes the grid for that many photos (one photo: a square of the cell's width).
  void setCollectionViewFrameWithImageCount(std::size_t count);
  // The grid's size for that many photos, by the main screen's width W:
  // 0 nothing; 1 W/3 square; 2 and 3 one row; 4 to 6 two rows; more three
  // rows; a full row is W + 5 wide.
  static CGSize getCollectionViewSizeWithImageCount(std::size_t count);

 private:
  void setUp();

  std::shared_ptr<UICollectionView> collectionView_;
  std::shared_ptr<DigButton> followButton_;
  std::shared_ptr<DigButton> accusationButton_;
};
