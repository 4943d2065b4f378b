/*
 * Tracks one touch in window coordinates. The constructor sets the start, current and previous
 * points to the first point. update shifts the current point into the previous one, then stores
 * the new point, phase and time. The getters convert a point into a view only when asked.
 */
#include "platform/ui/UITouch.h"

#include "platform/ui/UIWindow.h"

UITouch::UITouch(const std::shared_ptr<UIWindow>& window, const std::shared_ptr<UIView>& view, CGPoint windowPoint,
                 int tapCount)
    : window_(window),
      view_(view),
      start_(windowPoint),
      location_(windowPoint),
      previous_(windowPoint),
      tapCount_(tapCount),
      timestamp_(Clock::now()) {}

CGPoint UITouch::convert(CGPoint windowPoint, const std::shared_ptr<UIView>& view) const {
  // The window point goes through convertPoint_fromView with a null source, meaning the top of the
  // view's tree. A null view leaves the point unconverted.
  return view ? view->convertPoint_fromView(windowPoint, nullptr) : windowPoint;
}

CGPoint UITouch::locationInView(const std::shared_ptr<UIView>& view) const { return convert(location_, view); }

CGPoint UITouch::previousLocationInView(const std::shared_ptr<UIView>& view) const { return convert(previous_, view); }

void UITouch::update(CGPoint windowPoint, UITouchPhase phase) {
  // Must run before location_ is overwritten, so the previous location always lags exactly one
  // update behind.
  previous_ = location_;
  location_ = windowPoint;
  phase_ = phase;
  timestamp_ = Clock::now();
}
