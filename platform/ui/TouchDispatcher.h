#pragma once
// Carries one finger through a window: hit-test at touch-down, then each
// phase to the gesture recognisers on the path from the hit view up to the
// window, then to the hit view itself (cancelled instead when a recogniser
// that cancels view touches has recognised). Recognisers waiting for a second
// tap survive from one touch to the next until the sequence ends.

#include <memory>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/foundation/RunLoop.h"

class UIWindow;
class UIView;
class UITouch;
class UIGestureRecognizer;

class TouchDispatcher {
 public:
  TouchDispatcher() = default;
  ~TouchDispatcher();
  TouchDispatcher(const TouchDispatcher&) = delete;
  TouchDispatcher& operator=(const TouchDispatcher&) = delete;

  std::shared_ptr<UIView> touchDown(const std::shared_ptr<UIWindow>& window, CGPoint point, int tapCount);
  void touchMove(CGPoint point);
  void touchUp(CGPoint point);
  void touchCancel();
  void endTapSequence();
  bool isTouching() const { return touch_ != nullptr; }

  // How long a recogniser waits for the next tap of a multi-tap.
  static constexpr NSTimeInterval tapInterval = 0.35;

 private:
  std::vector<std::shared_ptr<UIGestureRecognizer>> collectRecognizers(const std::shared_ptr<UIView>& hit) const;
  void resolveExclusive();
  bool recognizerCancelsView() const;
  void deliverToView(int phase);
  void finishTouch();
  void armTapTimeout();

  std::shared_ptr<UITouch> touch_;
  std::shared_ptr<UIView> view_;
  std::vector<std::shared_ptr<UIGestureRecognizer>> recognizers_;
  std::vector<std::weak_ptr<UIGestureRecognizer>> waiting_;
  bool viewCancelled_ = false;
  std::shared_ptr<NSTimer> tapTimeout_;
};
