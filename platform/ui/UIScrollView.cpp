/*
 * The content offset is the bounds' origin. Every move goes through moveContentOffset, which sets
 * the bounds, runs the subclass hook and then tells the delegate. Resting offsets lie between a
 * minimum and a maximum derived from the insets, the content size and the bounds size. The drivers
 * set the tracking, dragging, decelerating and zooming flags while they run the delegate callbacks
 * in order, and keepOffsetWithinContent does nothing while any flag is set. Zoom scales the
 * delegate's view with a transform and resizes the content to match.
 */
#include "platform/ui/UIScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/ScrollEdge.h"
#include "platform/ui/UIKeyboard.h"

namespace {

// In paging, a release this slow or slower counts as still, so the nearest page wins.
constexpr CGFloat kStillVelocity = 0.01;  // points per millisecond

CGFloat clampAxis(CGFloat v, CGFloat lo, CGFloat hi) { return std::max(lo, std::min(v, hi)); }

// How far a release at `velocity` (points per millisecond) carries the
// content when each millisecond keeps `rate` of the speed.
CGFloat glide(CGFloat velocity, CGFloat rate) {
  // A rate outside 0 to 1 falls back to the normal rate, which also keeps the division finite.
  if (!(rate > 0 && rate < 1)) rate = UIScrollViewDecelerationRateNormal;
  // This is the sum of v*r + v*r^2 + ... For example, 1 point/ms at 0.998 glides 0.998 / 0.002 =
  // 499 points.
  return velocity * rate / (1 - rate);
}

CGFloat pageAxis(CGFloat start, CGFloat offset, CGFloat velocity, CGFloat page) {
  // A page size of zero or less turns paging off along this axis.
  if (page <= 0) return offset;
  const CGFloat startPage = std::round(start / page);
  const CGFloat p = offset / page;
  CGFloat target = std::round(p);
  // For example, with a 320-point page and offset 400 (p = 1.25): a still release goes to page 1,
  // a forward flick to page 2, and a backward one to page 1.
  if (velocity > kStillVelocity) target = std::ceil(p);
  if (velocity < -kStillVelocity) target = std::floor(p);
  // One flick moves at most one page from where the drag began.
  target = clampAxis(target, startPage - 1, startPage + 1);
  // For example, a drag begun on page 0 and released forward at p = 2.4 ceils to 3, is clamped to
  // 1, and gives 320.
  return target * page;
}

}  // namespace

UIScrollView::UIScrollView(const CGRect& frame) : UIView(frame) { setClipsToBounds(true); }

void UIScrollView::setContentSize(CGSize size) {
  // An equal size returns at once, so no layout and no offset change is set off.
  if (contentSize_ == size) return;
  contentSize_ = size;
  setNeedsLayout();
  // Shrunk content can leave the offset past the new end, and this pulls it back.
  keepOffsetWithinContent();
}

void UIScrollView::setContentInset(UIEdgeInsets insets) {
  contentInset_ = insets;
  setNeedsLayout();
  keepOffsetWithinContent();
}

void UIScrollView::boundsSizeDidChange() { keepOffsetWithinContent(); }

void UIScrollView::keepOffsetWithinContent() {
  // While a finger or a pinch holds the content, its release settles the offset instead.
  if (tracking_ || dragging_ || decelerating_ || zooming_) return;
  const CGPoint offset = contentOffset(), end = maximumContentOffset();
  // Only an offset past the end on some axis is pulled in. One before the start, such as a pull,
  // is kept.
  if (offset.x <= end.x && offset.y <= end.y) return;
  // Null while a subclass is still being made, which no delegate hears yet.
  const auto keep = weak_from_this().lock();
  // Only the axes past the end change. For example, an end of (0, 200) and an offset of (0, 350)
  // move to (0, 200).
  moveContentOffset(CGPointMake(std::min(offset.x, end.x), std::min(offset.y, end.y)));
}

CGPoint UIScrollView::minimumContentOffset() const { return CGPointMake(-contentInset_.left, -contentInset_.top); }

CGPoint UIScrollView::maximumContentOffset() const {
  const CGPoint lo = minimumContentOffset();
  const CGSize b = bounds().size;
  // The maximum never falls below the minimum, so content shorter than the view leaves a single
  // resting offset. For example, 1000-tall content in a 568 view with no insets gives a maximum y
  // of 432.
  return CGPointMake(std::max(lo.x, contentSize_.width + contentInset_.right - b.width),
                     std::max(lo.y, contentSize_.height + contentInset_.bottom - b.height));
}

CGPoint UIScrollView::clampedOffset(CGPoint offset) const {
  const CGPoint lo = minimumContentOffset(), hi = maximumContentOffset();
  return CGPointMake(clampAxis(offset.x, lo.x, hi.x), clampAxis(offset.y, lo.y, hi.y));
}

void UIScrollView::moveContentOffset(CGPoint offset) {
  CGRect b = bounds();
  // An unchanged origin returns early, with no hook and no scrollViewDidScroll.
  if (b.origin == offset) return;
  b.origin = offset;
  setBounds(b);
  // The subclass hook sees the new offset before the delegate does.
  contentOffsetDidChange();
  if (auto d = delegate()) d->scrollViewDidScroll(*this);
}

void UIScrollView::setContentOffset_animated(CGPoint offset, bool animated) {
  // Holds the view alive while the delegate's scroll callback runs.
  auto keep = shared_from_this();
  moveContentOffset(offset);
  if (!animated) return;
  // The end of the animation is reported on a later run-loop turn, and only if the view still
  // exists then.
  NSRunLoop::mainRunLoop().performBlock([weak = weak_from_this()] {
    auto self = std::static_pointer_cast<UIScrollView>(weak.lock());
    if (!self) return;
    if (auto d = self->delegate()) d->scrollViewDidEndScrollingAnimation(*self);
  });
}

void UIScrollView::scrollRectToVisible_animated(const CGRect& rect, bool animated) {
  const CGRect b = bounds();
  CGPoint target = b.origin;
  // Each axis moves only as far as needed. A rect larger than the view shows its leading edge,
  // since that test comes first. For example, bounds y 0 to 568 and rect y 600 to 650 give a
  // target y of 82.
  if (CGRectGetMinX(rect) < b.origin.x)
    target.x = CGRectGetMinX(rect);
  else if (CGRectGetMaxX(rect) > b.origin.x + b.size.width)
    target.x = CGRectGetMaxX(rect) - b.size.width;
  if (CGRectGetMinY(rect) < b.origin.y)
    target.y = CGRectGetMinY(rect);
  else if (CGRectGetMaxY(rect) > b.origin.y + b.size.height)
    target.y = CGRectGetMaxY(rect) - b.size.height;
  // Clamped, so a rect near the content's end does not scroll past the end.
  setContentOffset_animated(clampedOffset(target), animated);
}

// ---- Strokes

bool UIScrollView::movesAlong(Axis axis) const {
  if (!scrollEnabled_) return false;
  const bool vertical = axis == Axis::Vertical;
  // The always-bounce flags count only while bouncing is on.
  if (bounces_ && (vertical ? alwaysBounceVertical_ : alwaysBounceHorizontal_)) return true;
  const CGPoint lo = minimumContentOffset(), hi = maximumContentOffset();
  // A range within ScrollEdge::tolerance counts as no range.
  return (vertical ? hi.y - lo.y : hi.x - lo.x) > ScrollEdge::tolerance;
}

std::shared_ptr<UIScrollView> UIScrollView::strokeTarget(const std::shared_ptr<UIView>& view, Axis axis) {
  // Starts at the view itself and walks up the superviews. The first scroll view that moves along
  // the axis wins, even when an outer one also could.
  for (auto v = view; v; v = v->superview()) {
    auto sv = std::dynamic_pointer_cast<UIScrollView>(v);
    if (sv && sv->movesAlong(axis)) return sv;
  }
  return nullptr;
}

// ---- Zoom

std::shared_ptr<UIView> UIScrollView::viewForZooming() {
  auto d = delegate();
  // Without a delegate, nothing zooms.
  return d ? d->viewForZoomingInScrollView(*this) : nullptr;
}

void UIScrollView::applyZoom(const std::shared_ptr<UIView>& view, CGFloat scale) {
  zoomScale_ = scale;
  const CGSize size = view->bounds().size;
  view->setTransform(CGAffineTransformMakeScale(scale, scale));
  // Centring at half the scaled size puts the scaled view's top-left corner at the content origin.
  view->setCenter(CGPointMake(size.width * scale / 2, size.height * scale / 2));
  // The content follows the scaled view, and a smaller size may pull the offset back.
  setContentSize(CGSizeMake(size.width * scale, size.height * scale));
  if (auto d = delegate()) d->scrollViewDidZoom(*this);
}

void UIScrollView::setZoomScale_animated(CGFloat scale, bool) {
  auto view = viewForZooming();
  if (!view) return;
  // A maximum below the minimum counts as equal to it, so the scale becomes the minimum.
  const CGFloat s = clampAxis(scale, minimumZoom_, std::max(minimumZoom_, maximumZoom_));
  // Skips only when the stored scale and the view's transform both already match.
  if (s == zoomScale_ && view->transform() == CGAffineTransformMakeScale(s, s)) return;
  auto keep = shared_from_this();
  applyZoom(view, s);
}

void UIScrollView::zoomToRect_animated(const CGRect& rect, bool animated) {
  auto view = viewForZooming();
  if (!view || rect.size.width <= 0 || rect.size.height <= 0) return;
  const CGSize b = bounds().size;
  // Uses the scale that fits the rect on both axes. For example, 320 x 568 bounds and a 160 x 100
  // rect give min(2, 5.68) = 2, before clamping.
  setZoomScale_animated(std::min(b.width / rect.size.width, b.height / rect.size.height), animated);
  // Read back, because clamping, or no zoom view, can leave a scale other than the one asked for.
  const CGFloat s = zoomScale_;
  // The rect's scaled middle, less half the view, puts that middle in the view's middle.
  const CGPoint centre = CGPointMake(CGRectGetMidX(rect) * s - b.width / 2, CGRectGetMidY(rect) * s - b.height / 2);
  setContentOffset_animated(clampedOffset(centre), animated);
}

// ---- Drivers

CGPoint UIScrollView::pagedOffset(CGPoint start, CGPoint offset, CGPoint velocity) const {
  const CGSize page = bounds().size;
  return CGPointMake(pageAxis(start.x, offset.x, velocity.x, page.width),
                     pageAxis(start.y, offset.y, velocity.y, page.height));
}

CGPoint UIScrollView::restingOffsetForRelease(CGPoint offset, CGPoint velocity) {
  // Pages are counted from dragStart_, which drag sets before calling this.
  if (pagingEnabled_) return clampedOffset(pagedOffset(dragStart_, offset, velocity));
  return clampedOffset(CGPointMake(offset.x + glide(velocity.x, decelerationRate_),
                                   offset.y + glide(velocity.y, decelerationRate_)));
}

bool UIScrollView::drag(CGPoint offset, CGPoint velocity) {
  if (!scrollEnabled_ || !takesTouches()) return false;
  auto keep = shared_from_this();
  // A list that has not been laid out yet does not know its content size.
  layoutIfNeeded();
  // Without bounce, an offset out of range stops at the edge instead of being held past it.
  if (!bounces_) offset = clampedOffset(offset);
  // Where the content's edges are while the finger holds it.
  const CGPoint top = minimumContentOffset(), end = maximumContentOffset();
  // The offset before the finger moves. Paging counts its one-page limit from here.
  dragStart_ = contentOffset();
  // Set before any callback, so offset changes made by the delegate do not pull the held offset
  // back.
  tracking_ = dragging_ = true;
  if (auto d = delegate()) d->scrollViewWillBeginDragging(*this);
  // The keyboard goes as the dismiss mode says: at the start of any drag,
  // or (interactive) when the finger drags the content down, towards it.
  if (keyboardDismissMode_ == UIScrollViewKeyboardDismissMode::OnDrag) dismissKeyboard();
  moveContentOffset(offset);
  // A smaller y than at the start means the content was dragged down.
  if (keyboardDismissMode_ == UIScrollViewKeyboardDismissMode::Interactive && offset.y < dragStart_.y) {
    dismissKeyboard();
  }
  CGPoint target = restingOffsetForRelease(offset, velocity);
  // The target is read again after this callback, so the view settles on whatever it holds then.
  if (auto d = delegate()) d->scrollViewWillEndDragging_withVelocity_targetContentOffset(*this, velocity, target);
  tracking_ = dragging_ = false;
  // A release that already rests on its target, such as scrollTo within range, reports no
  // deceleration.
  const bool decelerate = target != contentOffset();
  if (auto d = delegate()) d->scrollViewDidEndDragging_willDecelerate(*this, decelerate);
  if (decelerate) {
    decelerating_ = true;
    if (auto d = delegate()) d->scrollViewWillBeginDecelerating(*this);
    // Deceleration is one jump to the target, made between the will-begin and did-end callbacks.
    moveContentOffset(target);
    decelerating_ = false;
    if (auto d = delegate()) d->scrollViewDidEndDecelerating(*this);
  }
  // Let go pulled past the top or the end far enough: the control there starts.
  const CGFloat pull = RefreshControl::pullDistance;
  // Tested with the release offset, since the view may already have sprung back.
  if (refreshHeader_ && ScrollEdge::reachedStart(offset.y, top.y - pull)) refreshHeader_->beginRefreshing();
  if (refreshFooter_ && ScrollEdge::reachedEnd(offset.y, end.y + pull)) refreshFooter_->beginRefreshing();
  // What the delegate changed while the finger held the content.
  keepOffsetWithinContent();
  layoutIfNeeded();
  return true;
}

// A zero velocity glides nowhere, so the view rests at the offset clamped to the range. With
// paging, it goes to the nearest page within one page of the start.
bool UIScrollView::scrollTo(CGPoint offset) { return drag(offset, CGPointZero); }

void UIScrollView::dismissKeyboard() {
  // Acts only when the keyboard is visible and has an owner.
  if (const auto owner = UIKeyboard::shared().owner(); owner && UIKeyboard::shared().isVisible()) {
    owner->resignFirstResponder();
  }
}

bool UIScrollView::pinch(CGFloat factor) {
  auto view = viewForZooming();
  // A non-positive factor is refused, since it would give a zero or negative scale.
  if (!view || !takesTouches() || factor <= 0) return false;
  auto keep = shared_from_this();
  zooming_ = true;
  if (auto d = delegate()) d->scrollViewWillBeginZooming_withView(*this, view);
  // For example, scale 1, factor 3 and limits 1 to 2 give 2.
  const CGFloat s = clampAxis(zoomScale_ * factor, minimumZoom_, std::max(minimumZoom_, maximumZoom_));
  // An unchanged scale still sends the begin and end zooming callbacks, but no didZoom.
  if (s != zoomScale_) applyZoom(view, s);
  zooming_ = false;
  if (auto d = delegate()) d->scrollViewDidEndZooming_withView_atScale(*this, view, zoomScale_);
  // Runs after zooming_ is cleared, so the new content size can now pull the offset in.
  keepOffsetWithinContent();
  layoutIfNeeded();
  return true;
}

bool UIScrollView::tapStatusBar() {
  if (!scrollsToTop_) return false;
  auto keep = shared_from_this();
  auto d = delegate();
  // No answer from the delegate counts as yes; only an explicit no stops the scroll.
  if (d && !d->scrollViewShouldScrollToTop(*this).value_or(true)) return false;
  // Keeps x and moves to the minimum y. For example, a top inset of 64 gives y = -64.
  moveContentOffset(CGPointMake(contentOffset().x, minimumContentOffset().y));
  // Fetched again, since the scroll callback may have replaced the delegate.
  if (d = delegate(); d) d->scrollViewDidScrollToTop(*this);
  layoutIfNeeded();
  return true;
}

void UIScrollView::describeForDump(DumpLine& line) const {
  UIView::describeForDump(line);
  const CGPoint o = contentOffset();
  if (o != CGPointZero)
    line.flags.push_back("offset=" + ScreenDump::formatNumber(o.x) + "," + ScreenDump::formatNumber(o.y));
  // Zoom is listed only when it differs from 1 by at least 0.005, so rounding noise stays out of
  // the dump.
  if (std::fabs(zoomScale_ - 1.0) >= 0.005) line.flags.push_back("zoom=" + ScreenDump::formatNumber(zoomScale_));
  if (refreshHeader_ && refreshHeader_->isRefreshing()) line.flags.push_back("refreshing");
  if (refreshFooter_ && refreshFooter_->isRefreshing()) line.flags.push_back("loading-more");
}
