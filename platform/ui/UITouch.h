#pragma once
// One finger on the glass: where it is, where it was, which view it began on.
// Positions are kept in window coordinates and converted on request.

#include <memory>

#include "platform/foundation/Geometry.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/UITypes.h"

class UIView;
class UIWindow;

class UITouch {
 public:
  UITouch(const std::shared_ptr<UIWindow>& window, const std::shared_ptr<UIView>& view, CGPoint windowPoint,
          int tapCount);

  // The point in `view`'s coordinates; in the window's when `view` is null.
  CGPoint locationInView(const std::shared_ptr<UIView>& view) const;
  CGPoint previousLocationInView(const std::shared_ptr<UIView>& view) const;

  std::shared_ptr<UIView> view() const { return view_.lock(); }
  std::shared_ptr<UIWindow> window() const { return window_.lock(); }
  UITouchPhase phase() const { return phase_; }
  int tapCount() const { return tapCount_; }
  NSTimeInterval timestamp() const { return timestamp_; }

  // Moved by the touch dispatcher.
  void update(CGPoint windowPoint, UITouchPhase phase);
  CGPoint windowLocation() const { return location_; }
  CGPoint startWindowLocation() const { return start_; }

 private:
  CGPoint convert(CGPoint windowPoint, const std::shared_ptr<UIView>& view) const;

  std::weak_ptr<UIWindow> window_;
  std::weak_ptr<UIView> view_;
  CGPoint start_;
  CGPoint location_;
  CGPoint previous_;
  UITouchPhase phase_ = UITouchPhase::Began;
  int tapCount_ = 1;
  NSTimeInterval timestamp_ = 0;
};
