/*
 * Builds the photo row of a notice and sizes its grid. The factory constructs the cell and then
 * runs setUp, which adds a non-scrolling flow-layout grid of image cells registered under
 * kPhotoCellIdentifier, a green-bordered follow toggle and a hidden red report toggle, both pinned
 * to the same top-right frame. The owner then calls setCollectionViewFrameWithImageCount with its
 * photo count. Every count but one takes its size from the static size function, which needs no
 * cell and so can be asked before one exists.
 */
#include "app/messages/NoticePhotoGridCell.h"

#include "app/frame/views/DigButton.h"
#include "app/frame/views/ImageCollectionViewCell.h"
#include "app/frame/views/ZavoColors.h"
#include "platform/image/UIImage.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UICollectionViewFlowLayout.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"

namespace {

constexpr CGFloat kMargin = 8;
constexpr CGSize kToggleSize{60, 25};

// Sets only titles and font, for both toggles; each button then gets its own colours per state.
void styleToggle(DigButton& button, const char* normal, const char* selected) {
  button.setTitle_forState(normal, UIControlStateNormal);
  button.setTitle_forState(selected, UIControlStateSelected);
  button.titleLabel()->setFont(UIFont::systemFontOfSize(14));
}

}  // namespace

// Subviews come from setUp, not the constructor: a cell built with the bare constructor has no
// grid or buttons, and its accessors return null pointers.
std::shared_ptr<NoticePhotoGridCell> NoticePhotoGridCell::initWithStyle_reuseIdentifier(
    UITableViewCellStyle style, const std::string& reuseIdentifier) {
  auto cell = std::make_shared<NoticePhotoGridCell>(style, reuseIdentifier);
  cell->setUp();
  return cell;
}

void NoticePhotoGridCell::setUp() {
  setBackgroundColor(ZavoColors::barBackground());
  const auto layout = UICollectionViewFlowLayout::init();
  // Row and item gaps both equal kGap, the same gap the size function counts between columns and
  // rows.
  layout->setMinimumLineSpacing(kGap);
  layout->setMinimumInteritemSpacing(kGap);
  collectionView_ = UICollectionView::initWithFrame_collectionViewLayout(CGRectZero, layout);
  // The frame is sized from the photo count so the whole grid shows at once without scrolling.
  collectionView_->setScrollEnabled(false);
  collectionView_->setBackgroundColor(ZavoColors::barBackground());
  collectionView_->registerClass_forCellWithReuseIdentifier<ImageCollectionViewCell>(kPhotoCellIdentifier);
  contentView()->addSubview(collectionView_);

  // Left edge of both toggles: on a 375-point screen, 375 - 8 - 60 = 307, so they end 8 points
  // from the right edge.
  const CGFloat right = UIScreen::mainScreen().bounds().size.width - kMargin - kToggleSize.width;
  followButton_ = DigButton::initWithFrame(CGRectMake(right, kMargin, kToggleSize.width, kToggleSize.height));
  styleToggle(*followButton_, "+关注", "取消关注");
  followButton_->setTitleColor_forState(ZavoColors::accentGreen(), UIControlStateNormal);
  followButton_->setTitleColor_forState(UIColor::lightGrayColor(), UIControlStateSelected);
  followButton_->layer()->setBorderWidth(1);
  followButton_->layer()->setBorderColor(ZavoColors::accentGreen());
  contentView()->addSubview(followButton_);

  // Same frame as the follow toggle and added after it, so once shown it sits on top of it.
  accusationButton_ = DigButton::initWithFrame(CGRectMake(right, kMargin, kToggleSize.width, kToggleSize.height));
  const auto flag = UIImage::imageNamed("accusation");
  accusationButton_->setImage_forState(flag, UIControlStateNormal);
  accusationButton_->setImage_forState(flag, UIControlStateSelected);
  styleToggle(*accusationButton_, " 举报", " 已举报");
  accusationButton_->setTitleColor_forState(UIColor::redColor(), UIControlStateNormal);
  accusationButton_->setTitleColor_forState(UIColor::redColor(), UIControlStateSelected);
  // Pressed state uses a darker red than normal and selected.
  accusationButton_->setTitleColor_forState(UIColor::rgb255(118, 22, 24), UIControlStateHighlighted);
  accusationButton_->setHidden(true);
  contentView()->addSubview(accusationButton_);
}

void NoticePhotoGridCell::setCollectionViewFrameWithImageCount(std::size_t count) {
  // One photo fills a square as wide as the cell's bounds at the moment of the call, not the
  // third-of-screen square the size function gives for one.
  if (count == 1) {
    const CGFloat side = bounds().size.width;
    collectionView_->setFrame(CGRectMake(0, 0, side, side));
    return;
  }
  const CGSize size = getCollectionViewSizeWithImageCount(count);
  collectionView_->setFrame(CGRectMake(0, 0, size.width, size.height));
}

CGSize NoticePhotoGridCell::getCollectionViewSizeWithImageCount(std::size_t count) {
  // For a 375-point screen: column 125, two columns 252.5, full row 380; five photos give 380 by
  // 252.5, and ten or more still stop at 380 by 380, three rows.
  const CGFloat column = UIScreen::mainScreen().bounds().size.width / 3;
  const CGFloat two = 2 * column + kGap;
  const CGFloat full = 3 * column + 2 * kGap;
  if (count == 0) return CGSizeMake(0, 0);
  if (count == 1) return CGSizeMake(column, column);
  if (count == 2) return CGSizeMake(two, column);
  if (count == 3) return CGSizeMake(full, column);
  if (count == 4) return CGSizeMake(two, two);
  if (count <= 6) return CGSizeMake(full, two);
  return CGSizeMake(full, full);
}
