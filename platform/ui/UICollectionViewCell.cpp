/*
 * Implements a collection item's view and how it reports taps. Creating a cell builds its content
 * view at once. The background views stay beneath the content view, and the selected background is
 * a subview only while the cell is selected or highlighted. Touches go to the superview when it is
 * a collection view: a begin, then a single end saying whether the finger lifted inside. If the
 * finger strays past the slop, the end comes early with false and the rest of that touch sequence
 * is ignored.
 */
#include "platform/ui/UICollectionViewCell.h"

#include <cmath>

#include "platform/ui/UICollectionView.h"
#include "platform/ui/UITouch.h"

namespace {

// A finger that travels further than this is scrolling, not choosing an item.
constexpr CGFloat kTapSlop = 10;

}  // namespace

std::shared_ptr<UICollectionViewCell> UICollectionViewCell::initWithFrame(const CGRect& frame) {
  auto cell = std::make_shared<UICollectionViewCell>(frame);
  // Creates the content view now, so subviews can be added to it straight away.
  cell->contentView();
  return cell;
}

std::shared_ptr<UIView> UICollectionViewCell::contentView() {
  if (!contentView_) {
    contentView_ = std::make_shared<UIView>(bounds());
    contentView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    // Index 1 puts the content view above a background view already at index 0; setBackgroundView
    // inserts later backgrounds at 0, so the content view stays above them.
    insertSubview_atIndex(contentView_, backgroundView_ ? 1 : 0);
  }
  return contentView_;
}

void UICollectionViewCell::setBackgroundView(const std::shared_ptr<UIView>& view) {
  if (backgroundView_) backgroundView_->removeFromSuperview();
  backgroundView_ = view;
  if (view) insertSubview_atIndex(view, 0);
  setNeedsLayout();
}

void UICollectionViewCell::setSelectedBackgroundView(const std::shared_ptr<UIView>& view) {
  if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
  selectedBackgroundView_ = view;
  showSelectionBackground();
  setNeedsLayout();
}

void UICollectionViewCell::showSelectionBackground() {
  if (!selectedBackgroundView_) return;
  const bool show = selected_ || highlighted_;
  // Inserting at the content view's usual index pushes the content view up one place, so the
  // selected background sits over the plain background and under the content.
  if (show && !selectedBackgroundView_->superview())
    insertSubview_atIndex(selectedBackgroundView_, backgroundView_ ? 1 : 0);
  else if (!show && selectedBackgroundView_->superview())
    selectedBackgroundView_->removeFromSuperview();
}

void UICollectionViewCell::setSelected(bool selected) {
  selected_ = selected;
  showSelectionBackground();
}

void UICollectionViewCell::setHighlighted(bool highlighted) {
  highlighted_ = highlighted;
  showSelectionBackground();
}

std::shared_ptr<UICollectionView> UICollectionViewCell::collectionView() const {
  // Null when the cell has no superview or its superview is not a collection view; the touch and
  // dump methods then do nothing for the collection view.
  return std::dynamic_pointer_cast<UICollectionView>(superview());
}

void UICollectionViewCell::layoutSubviews() {
  if (backgroundView_) backgroundView_->setFrame(bounds());
  if (selectedBackgroundView_) selectedBackgroundView_->setFrame(bounds());
  if (contentView_) contentView_->setFrame(bounds());
}

void UICollectionViewCell::touchesBegan_withEvent(const UITouchSet&, UIEvent*) {
  // Reset for every new touch sequence, so a previous drag does not silence this one.
  touchMoved_ = false;
  if (auto cv = collectionView()) cv->cellTouchBegan(*this);
}

void UICollectionViewCell::touchesMoved_withEvent(const UITouchSet& touches, UIEvent*) {
  if (touches.empty() || touchMoved_) return;
  const CGPoint now = touches.front()->windowLocation(), start = touches.front()->startWindowLocation();
  // Measured from where the touch started. For example, moving 6 right and 8 down gives exactly 10
  // and is still a tap, while 7 and 8 gives about 10.6, ends the tap with false and sets
  // touchMoved_ so this is reported only once.
  if (std::hypot(now.x - start.x, now.y - start.y) > kTapSlop) {
    touchMoved_ = true;
    if (auto cv = collectionView()) cv->cellTouchEnded(*this, false);
  }
}

void UICollectionViewCell::touchesEnded_withEvent(const UITouchSet& touches, UIEvent*) {
  // After a drag the collection view has already been told, so end and cancel report nothing more.
  if (touchMoved_ || touches.empty()) return;
  // The lift point in the cell's own coordinates decides whether the tap counts.
  const bool inside = pointInside_withEvent(touches.front()->locationInView(shared_from_this()), nullptr);
  if (auto cv = collectionView()) cv->cellTouchEnded(*this, inside);
}

void UICollectionViewCell::touchesCancelled_withEvent(const UITouchSet&, UIEvent*) {
  if (touchMoved_) return;
  if (auto cv = collectionView()) cv->cellTouchEnded(*this, false);
}

void UICollectionViewCell::describeForDump(DumpLine& line) const {
  UICollectionReusableView::describeForDump(line);
  if (auto cv = collectionView()) {
    if (auto path = cv->indexPathForCell(*this)) line.flags.push_back("item=" + path->description());
  }
  if (selected_) line.flags.push_back("selected");
}
