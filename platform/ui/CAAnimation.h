#pragma once
// Layer animations. An animation added to a layer runs on the main run loop's
// clock: it starts at once (or after its begin time) and stops at the end of
// its duration, or early when it is removed or replaced under the same key.
// Stopping calls the delegate and the stop handler once, with `finished`
// telling a natural end from a cut.

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <variant>

#include "platform/foundation/Geometry.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UIColor.h"

// A value an animation moves between.
using CAValue = std::variant<std::monostate, double, CGPoint, CGSize, CGRect, UIColor, CGAffineTransform, CATransform3D>;

class CAAnimation;

class CAAnimationDelegate {
 public:
  virtual ~CAAnimationDelegate() = default;
  virtual void animationDidStart(CAAnimation&) {}
  virtual void animationDidStop_finished(CAAnimation&, bool /*finished*/) {}
};

class CAAnimation : public std::enable_shared_from_this<CAAnimation> {
 public:
  static std::shared_ptr<CAAnimation> animation() { return std::make_shared<CAAnimation>(); }
  virtual ~CAAnimation();

  // Zero means the default of 0.25 s.
  NSTimeInterval duration() const { return duration_; }
  void setDuration(NSTimeInterval d) { duration_ = d; }
  NSTimeInterval effectiveDuration() const { return duration_ > 0 ? duration_ : 0.25; }
  // Delay after being added before the animation starts.
  NSTimeInterval beginTime() const { return beginTime_; }
  void setBeginTime(NSTimeInterval t) { beginTime_ = t; }
  // HUGE_VALF repeats for ever.
  float repeatCount() const { return repeatCount_; }
  void setRepeatCount(float n) { repeatCount_ = n; }
  bool autoreverses() const { return autoreverses_; }
  void setAutoreverses(bool on) { autoreverses_ = on; }
  bool isRemovedOnCompletion() const { return removedOnCompletion_; }
  void setRemovedOnCompletion(bool on) { removedOnCompletion_ = on; }
  const std::string& timingFunction() const { return timingFunction_; }
  void setTimingFunction(std::string name) { timingFunction_ = std::move(name); }
  const std::string& fillMode() const { return fillMode_; }
  void setFillMode(std::string mode) { fillMode_ = std::move(mode); }

  std::shared_ptr<CAAnimationDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<CAAnimationDelegate>& d) { delegate_ = d; }

  // Called once when the animation stops (block animations use it).
  void setStopHandler(std::function<void(bool finished)> handler) { stopHandler_ = std::move(handler); }
  // Block animations made without the allow-interaction option keep touches
  // off their view while they run.
  bool blocksTouches() const { return blocksTouches_; }
  void setBlocksTouches(bool on) { blocksTouches_ = on; }

  // Whole running time: duration times repeats (twice when it autoreverses);
  // infinite for endless repeats.
  NSTimeInterval activeDuration() const;
  // Clock times, set when the animation is added to a layer.
  NSTimeInterval startTime() const { return startTime_; }
  NSTimeInterval endTime() const { return startTime_ + activeDuration(); }
  bool isStopped() const { return stopped_; }

  // Used by the layer.
  void start(NSTimeInterval addedAt, std::function<void()> onDue);
  void stop(bool finished);

 private:
  NSTimeInterval duration_ = 0;
  NSTimeInterval beginTime_ = 0;
  float repeatCount_ = 0;
  bool autoreverses_ = false;
  bool removedOnCompletion_ = true;
  std::string timingFunction_;
  std::string fillMode_;
  std::weak_ptr<CAAnimationDelegate> delegate_;
  std::function<void(bool)> stopHandler_;
  bool blocksTouches_ = false;
  NSTimeInterval startTime_ = 0;
  bool started_ = false;
  bool stopped_ = false;
  std::shared_ptr<NSTimer> timer_;
};
