#pragma once
// What a scroll view tells its delegate. Every operation is optional: the
// defaults do nothing, and an answer left at nullopt (or a null view) means
// the delegate does not answer it. Table and collection delegates extend this
// one virtually, so a screen that serves both has one set of scroll callbacks.

#include <memory>
#include <optional>

#include "platform/foundation/Geometry.h"

class UIScrollView;
class UIView;

class UIScrollViewDelegate {
 public:
  virtual ~UIScrollViewDelegate() = default;

  virtual void scrollViewDidScroll(UIScrollView&) {}
  virtual void scrollViewWillBeginDragging(UIScrollView&) {}
  // Velocity in points per millisecond; the delegate may move the target.
  virtual void scrollViewWillEndDragging_withVelocity_targetContentOffset(UIScrollView&, CGPoint /*velocity*/,
                                                                          CGPoint& /*targetContentOffset*/) {}
  virtual void scrollViewDidEndDragging_willDecelerate(UIScrollView&, bool /*decelerate*/) {}
  virtual void scrollViewWillBeginDecelerating(UIScrollView&) {}
  virtual void scrollViewDidEndDecelerating(UIScrollView&) {}
  virtual void scrollViewDidEndScrollingAnimation(UIScrollView&) {}
  virtual std::optional<bool> scrollViewShouldScrollToTop(UIScrollView&) { return std::nullopt; }
  virtual void scrollViewDidScrollToTop(UIScrollView&) {}

  virtual std::shared_ptr<UIView> viewForZoomingInScrollView(UIScrollView&) { return nullptr; }
  virtual void scrollViewWillBeginZooming_withView(UIScrollView&, const std::shared_ptr<UIView>&) {}
  virtual void scrollViewDidZoom(UIScrollView&) {}
  virtual void scrollViewDidEndZooming_withView_atScale(UIScrollView&, const std::shared_ptr<UIView>&, CGFloat) {}
};
