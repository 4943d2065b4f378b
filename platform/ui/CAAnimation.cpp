#include "platform/ui/CAAnimation.h"

#include "platform/ui/CAAnimationsRunning.h"

namespace {
// Started, not stopped, and ending by itself.
int gRunningFinite = 0;
}  // namespace

int CAAnimationsRunning::count() { return gRunningFinite; }

CAAnimation::~CAAnimation() {
  if (timer_) timer_->invalidate();
  // Dropped with its timer (a test resetting the run loop) without stopping.
  if (started_ && !stopped_ && !std::isinf(activeDuration())) --gRunningFinite;
}

NSTimeInterval CAAnimation::activeDuration() const {
  if (std::isinf(repeatCount_)) return std::numeric_limits<NSTimeInterval>::infinity();
  const double repeats = repeatCount_ > 0 ? repeatCount_ : 1.0;
  return effectiveDuration() * repeats * (autoreverses_ ? 2.0 : 1.0);
}

void CAAnimation::start(NSTimeInterval addedAt, std::function<void()> onDue) {
  if (started_) return;
  started_ = true;
  startTime_ = addedAt + beginTime_;
  if (auto d = delegate()) d->animationDidStart(*this);
  const NSTimeInterval total = activeDuration();
  if (std::isinf(total)) return;
  ++gRunningFinite;
  // The timer keeps the animation alive until it is due, so a completion still
  // comes when nobody else holds the animation any more.
  timer_ = NSTimer::timerWithTimeInterval_repeats_block(
      beginTime_ + total, false, [self = shared_from_this(), due = std::move(onDue)](NSTimer&) {
        self->timer_.reset();
        due();
      });
  NSRunLoop::mainRunLoop().addTimer(timer_);
}

void CAAnimation::stop(bool finished) {
  if (stopped_) return;
  stopped_ = true;
  if (started_ && !std::isinf(activeDuration())) --gRunningFinite;
  if (timer_) {
    timer_->invalidate();
    timer_.reset();
  }
  auto keepAlive = shared_from_this();
  if (auto d = delegate()) d->animationDidStop_finished(*this, finished);
  if (stopHandler_) {
    auto handler = std::move(stopHandler_);
    stopHandler_ = nullptr;
    handler(finished);
  }
}
