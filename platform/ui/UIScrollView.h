#pragma once
// A scroll view: its bounds' origin is the content offset. Content size,
// insets, paging, bounce and zoom are real state; the delegate (held weakly)
// hears every offset change. Content that shrinks under the offset (a list
// whose rows go, a tab with fewer of them), insets that shrink or a view that
// grows bring an offset past the end back to the end, as on the phone, so a
// list is never left scrolled past its content.
//
// A finger is simulated by the drivers, which run the delegate callbacks in
// the platform's order: scrollTo (a drag that stops exactly at an offset),
// drag (a release with a velocity in points per millisecond; the view then
// decelerates to its resting offset at once) and pinch. Paging rests on
// multiples of the bounds size. A scroll view has no indicator subviews: its
// `subviews` are the content the app added.
//
// Nested scrolling: a finger's stroke moves the nearest scroll view, on the
// way from the view it starts on up to the window, that can move along the
// stroke (strokeTarget). One that cannot (scrolling off, its content with
// its insets no longer than it along that axis, as a text that fits its text
// view or a strip that only scrolls sideways under an up or down stroke)
// leaves the stroke to the one around it. One that can takes the whole
// stroke, at its edge too (it springs back there), as on the phone: nested
// lists do not hand a stroke on when the inner one runs out.

#include <memory>

#include "platform/ui/UIScrollViewDelegate.h"
#include "platform/ui/UIView.h"

class RefreshControl;

constexpr CGFloat UIScrollViewDecelerationRateNormal = 0.998;
constexpr CGFloat UIScrollViewDecelerationRateFast = 0.99;

enum class UIScrollViewKeyboardDismissMode { None = 0, OnDrag, Interactive };

class UIScrollView : public UIView {
 public:
  static std::shared_ptr<UIScrollView> initWithFrame(const CGRect& frame) {
    return std::make_shared<UIScrollView>(frame);
  }
  explicit UIScrollView(const CGRect& frame = CGRectZero);

  // ---- Content
  CGSize contentSize() const { return contentSize_; }
  void setContentSize(CGSize size);
  CGPoint contentOffset() const { return bounds().origin; }
  void setContentOffset(CGPoint offset) { setContentOffset_animated(offset, false); }
  // Moves at once and tells the delegate; an animated move also reports the
  // end of the scrolling animation on the next run-loop turn.
  void setContentOffset_animated(CGPoint offset, bool animated);
  UIEdgeInsets contentInset() const { return contentInset_; }
  void setContentInset(UIEdgeInsets insets);
  UIEdgeInsets scrollIndicatorInsets() const { return indicatorInsets_; }
  void setScrollIndicatorInsets(UIEdgeInsets insets) { indicatorInsets_ = insets; }
  // The least scrolling that shows the rect, within the content's range.
  void scrollRectToVisible_animated(const CGRect& rect, bool animated);
  // The range of resting offsets: from minus the leading insets to the end of
  // the content plus the trailing insets (never before the start).
  CGPoint minimumContentOffset() const;
  CGPoint maximumContentOffset() const;

  // ---- Behaviour
  bool isScrollEnabled() const { return scrollEnabled_; }
  void setScrollEnabled(bool on) { scrollEnabled_ = on; }
  bool isPagingEnabled() const { return pagingEnabled_; }
  void setPagingEnabled(bool on) { pagingEnabled_ = on; }
  bool bounces() const { return bounces_; }
  void setBounces(bool on) { bounces_ = on; }
  bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
  void setAlwaysBounceVertical(bool on) { alwaysBounceVertical_ = on; }
  bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
  void setAlwaysBounceHorizontal(bool on) { alwaysBounceHorizontal_ = on; }
  bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
  void setShowsHorizontalScrollIndicator(bool on) { showsHorizontal_ = on; }
  bool showsVerticalScrollIndicator() const { return showsVertical_; }
  void setShowsVerticalScrollIndicator(bool on) { showsVertical_ = on; }
  bool scrollsToTop() const { return scrollsToTop_; }
  void setScrollsToTop(bool on) { scrollsToTop_ = on; }
  bool isDirectionalLockEnabled() const { return directionalLock_; }
  void setDirectionalLockEnabled(bool on) { directionalLock_ = on; }
  bool delaysContentTouches() const { return delaysTouches_; }
  void setDelaysContentTouches(bool on) { delaysTouches_ = on; }
  bool canCancelContentTouches() const { return canCancelTouches_; }
  void setCanCancelContentTouches(bool on) { canCancelTouches_ = on; }
  CGFloat decelerationRate() const { return decelerationRate_; }
  void setDecelerationRate(CGFloat rate) { decelerationRate_ = rate; }
  // None: a drag leaves the keyboard up; OnDrag: it goes as a drag begins;
  // Interactive: it goes when the finger drags the content down.
  UIScrollViewKeyboardDismissMode keyboardDismissMode() const { return keyboardDismissMode_; }
  void setKeyboardDismissMode(UIScrollViewKeyboardDismissMode m) { keyboardDismissMode_ = m; }

  // ---- Zoom (needs the delegate's view for zooming)
  CGFloat minimumZoomScale() const { return minimumZoom_; }
  void setMinimumZoomScale(CGFloat s) { minimumZoom_ = s; }
  CGFloat maximumZoomScale() const { return maximumZoom_; }
  void setMaximumZoomScale(CGFloat s) { maximumZoom_ = s; }
  CGFloat zoomScale() const { return zoomScale_; }
  void setZoomScale(CGFloat scale) { setZoomScale_animated(scale, false); }
  // Clamped to the minimum and maximum; ignored without a view for zooming.
  void setZoomScale_animated(CGFloat scale, bool animated);
  void zoomToRect_animated(const CGRect& rect, bool animated);
  bool bouncesZoom() const { return bouncesZoom_; }
  void setBouncesZoom(bool on) { bouncesZoom_ = on; }
  std::shared_ptr<UIView> viewForZooming();

  // ---- Strokes
  enum class Axis { Vertical, Horizontal };
  // Whether a stroke along `axis` moves this view: scrolling on, and the
  // range of resting offsets along it longer than half a point, or the view
  // bouncing that way always.
  bool movesAlong(Axis axis) const;
  // The scroll view a stroke along `axis` that starts on `view` moves: the
  // view itself or the nearest around it that moves along the axis; null
  // when none does.
  static std::shared_ptr<UIScrollView> strokeTarget(const std::shared_ptr<UIView>& view, Axis axis);

  // ---- State of the finger
  bool isTracking() const { return tracking_; }
  bool isDragging() const { return dragging_; }
  bool isDecelerating() const { return decelerating_; }
  bool isZooming() const { return zooming_; }

  std::shared_ptr<UIScrollViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<UIScrollViewDelegate>& delegate) { delegate_ = delegate; }

  // ---- Drivers (tests and the device shell). NO when the view does not
  // scroll (scrolling off) or has nothing to zoom.
  // A drag that ends at rest exactly at `offset`; past the content's range
  // it springs back when the view bounces, else it stops at the edge.
  bool scrollTo(CGPoint offset);
  // A drag to `offset` released with `velocity` (points per millisecond).
  bool drag(CGPoint offset, CGPoint velocity);
  // Two fingers changing the zoom scale by `factor`.
  bool pinch(CGFloat factor);
  // The status-bar tap: to the top when the view and its delegate allow it.
  bool tapStatusBar();

  // ---- Pull-to-refresh and load-more controls (see RefreshControl.h)
  const std::shared_ptr<RefreshControl>& refreshHeader() const { return refreshHeader_; }
  void setRefreshHeader(std::shared_ptr<RefreshControl> control) { refreshHeader_ = std::move(control); }
  const std::shared_ptr<RefreshControl>& refreshFooter() const { return refreshFooter_; }
  void setRefreshFooter(std::shared_ptr<RefreshControl> control) { refreshFooter_ = std::move(control); }

  void describeForDump(DumpLine& line) const override;

 protected:
  // Where a release at `offset` with `velocity` comes to rest before the
  // delegate may change it: paging, deceleration, the content's range.
  virtual CGPoint restingOffsetForRelease(CGPoint offset, CGPoint velocity);
  // The offset changed by a finger or by code (after the bounds moved,
  // before the delegate hears of it).
  virtual void contentOffsetDidChange() {}
  // Moves the bounds and tells the delegate.
  void moveContentOffset(CGPoint offset);
  CGPoint clampedOffset(CGPoint offset) const;
  void boundsSizeDidChange() override;

 private:
  void applyZoom(const std::shared_ptr<UIView>& view, CGFloat scale);
  // As the platform does when the content, the insets or the view's size
  // change under the offset: an offset past the end of the content comes
  // back to the end, unless a finger holds the content (its release settles
  // it). Before the start it stays: a pull or a screen's own offset there.
  void keepOffsetWithinContent();
  CGPoint pagedOffset(CGPoint start, CGPoint offset, CGPoint velocity) const;
  // The keyboard's input, whichever it is, lets it go.
  static void dismissKeyboard();

  CGSize contentSize_;
  UIEdgeInsets contentInset_;
  UIEdgeInsets indicatorInsets_;
  bool scrollEnabled_ = true;
  bool pagingEnabled_ = false;
  bool bounces_ = true;
  bool alwaysBounceVertical_ = false;
  bool alwaysBounceHorizontal_ = false;
  bool showsHorizontal_ = true;
  bool showsVertical_ = true;
  bool scrollsToTop_ = true;
  bool directionalLock_ = false;
  bool delaysTouches_ = true;
  bool canCancelTouches_ = true;
  CGFloat decelerationRate_ = UIScrollViewDecelerationRateNormal;
  UIScrollViewKeyboardDismissMode keyboardDismissMode_ = UIScrollViewKeyboardDismissMode::None;
  CGFloat minimumZoom_ = 1;
  CGFloat maximumZoom_ = 1;
  CGFloat zoomScale_ = 1;
  bool bouncesZoom_ = true;
  bool tracking_ = false;
  bool dragging_ = false;
  bool decelerating_ = false;
  bool zooming_ = false;
  CGPoint dragStart_;
  std::weak_ptr<UIScrollViewDelegate> delegate_;
  std::shared_ptr<RefreshControl> refreshHeader_;
  std::shared_ptr<RefreshControl> refreshFooter_;
};
