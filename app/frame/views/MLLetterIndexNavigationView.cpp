/*
 * Builds the index bar's rows and turns touches on it into selections. setKeys makes one item per
 * key inside a content view that is made on first use, and setIsNeedSearchIcon adds or removes the
 * icon row above the items. layoutSubviews gives every row the same height and centres the content
 * view in the bar. Touches that begin or move are mapped, in content-view coordinates, to the icon
 * or to an item, which is highlighted and reported to the weak delegate; touches that end or are
 * cancelled clear every highlight and report nothing.
 */
#include "app/frame/views/MLLetterIndexNavigationView.h"

#include <algorithm>

#include "app/frame/views/MLLetterIndexNavigationItem.h"
#include "platform/image/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UITouch.h"

namespace {
// Side of the square search icon image in points; layoutSubviews centres it horizontally at the
// top of the icon row.
constexpr CGFloat kIconSide = 10;
}  // namespace

MLLetterIndexNavigationView::MLLetterIndexNavigationView(const CGRect& frame) : UIView(frame) {
  setTranslatesAutoresizingMaskIntoConstraints(false);
  setBackgroundColor(UIColor::clearColor());
}

std::shared_ptr<UIView> MLLetterIndexNavigationView::contentView() {
  if (!contentView_) {
    contentView_ = UIView::initWithFrame(CGRectZero);
    contentView_->setBackgroundColor(UIColor::clearColor());
    addSubview(contentView_);
  }
  return contentView_;
}

std::shared_ptr<UIView> MLLetterIndexNavigationView::searchIconView() {
  if (!searchIconView_) {
    searchIconView_ = UIView::initWithFrame(CGRectZero);
    searchIconView_->setBackgroundColor(UIColor::clearColor());
    auto icon = std::make_shared<UIImageView>(CGRectMake(0, 0, kIconSide, kIconSide));
    icon->setImage(UIImage::imageNamed("SearchIcon"));
    icon->setContentMode(UIViewContentMode::ScaleAspectFit);
    icon->setClipsToBounds(true);
    icon->setBackgroundColor(UIColor::clearColor());
    // layoutSubviews finds the image again by this tag to place it, so no other subview of the
    // icon view should carry it.
    icon->setTag(kSearchIconTag);
    searchIconView_->addSubview(icon);
  }
  return searchIconView_;
}

void MLLetterIndexNavigationView::setIsNeedSearchIcon(bool on) {
  isNeedSearchIcon_ = on;
  const auto icon = searchIconView();
  if (on) {
    // Adding only when the icon has no superview lets repeated calls with true leave a single icon
    // in place.
    if (!icon->superview()) contentView()->addSubview(icon);
  } else {
    icon->removeFromSuperview();
  }
  setNeedsLayout();
}

void MLLetterIndexNavigationView::setKeys(const std::vector<std::string>& keys) {
  // Equal keys return early, so the items and any highlight on them are kept rather than rebuilt.
  if (keys == keys_) return;
  keys_ = keys;
  // The old items leave the content view before the new ones are made, one per key, each storing
  // its position as its index.
  for (const auto& item : items_) item->removeFromSuperview();
  items_.clear();
  const auto content = contentView();
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    auto item = std::make_shared<MLLetterIndexNavigationItem>();
    item->setText(keys_[i]);
    item->setIndex(static_cast<NSInteger>(i));
    content->addSubview(item);
    items_.push_back(item);
  }
  setNeedsLayout();
}

void MLLetterIndexNavigationView::layoutSubviews() {
  UIView::layoutSubviews();
  if (keys_.empty()) return;
  const CGSize size = bounds().size;
  // The icon takes a row like a letter. Example: 27 keys plus the icon is 28 rows; in a 280-point
  // bar each row is 10 points, while in a 560-point bar rows are capped at 15, so the content is
  // 420 points tall.
  const auto rows = static_cast<CGFloat>(keys_.size() + (isNeedSearchIcon_ ? 1 : 0));
  const CGFloat rowHeight = std::min(size.height / rows, kMaxRowHeight);
  CGFloat y = 0;
  if (isNeedSearchIcon_) {
    const auto icon = searchIconView();
    icon->setFrame(CGRectMake(0, 0, size.width, rowHeight));
    if (const auto image = icon->viewWithTag(kSearchIconTag))
      image->setFrame(CGRectMake((size.width - kIconSide) / 2, 0, kIconSide, kIconSide));
    y = rowHeight;
  }
  for (const auto& item : items_) {
    item->setFrame(CGRectMake(0, y, size.width, rowHeight));
    y += rowHeight;
  }
  // The content view is centred vertically: with the 560-point example it starts (560 - 420) / 2 =
  // 70 points down.
  contentView()->setFrame(CGRectMake(0, (size.height - rows * rowHeight) / 2, size.width, rows * rowHeight));
}

void MLLetterIndexNavigationView::findAndSelectItemWithTouchPoint(CGPoint point) {
  // The icon view lives in the content view, so its frame is in the same coordinates as the touch
  // point; a hit reports 0 and leaves highlights as they were.
  if (isNeedSearchIcon_ && CGRectContainsPoint(searchIconView()->frame(), point)) {
    tellDelegate(0);
    return;
  }
  for (const auto& item : items_) {
    if (!CGRectContainsPoint(item->frame(), point)) continue;
    unHighlightAllItem();
    item->setIsHighlighted(true);
    // With the icon shown, item positions shift up by one because index 0 belongs to the icon.
    tellDelegate(item->index() + (isNeedSearchIcon_ ? 1 : 0));
    return;
  }
}

void MLLetterIndexNavigationView::unHighlightAllItem() {
  for (const auto& item : items_) item->setIsHighlighted(false);
}

void MLLetterIndexNavigationView::tellDelegate(NSInteger index) {
  if (const auto owner = delegate()) owner->mlLetterIndexNavigationView_didSelectIndex(*this, index);
}

void MLLetterIndexNavigationView::followTouch(const UITouchSet& touches) {
  // Only the first touch is followed, and its point is converted to the content view so that it
  // can be compared with the item frames.
  if (touches.empty() || !touches.front()) return;
  findAndSelectItemWithTouchPoint(touches.front()->locationInView(contentView()));
}

void MLLetterIndexNavigationView::touchesBegan_withEvent(const UITouchSet& touches, UIEvent*) { followTouch(touches); }

void MLLetterIndexNavigationView::touchesMoved_withEvent(const UITouchSet& touches, UIEvent*) { followTouch(touches); }

// Lifting the finger clears the highlight but sends nothing to the delegate.
void MLLetterIndexNavigationView::touchesEnded_withEvent(const UITouchSet&, UIEvent*) { unHighlightAllItem(); }

void MLLetterIndexNavigationView::touchesCancelled_withEvent(const UITouchSet&, UIEvent*) { unHighlightAllItem(); }
