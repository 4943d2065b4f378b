/*
 * Runs the countdown on an NSTimer: start replaces any running timer, and tick steps seconds_ and
 * the button. release stops the count and marks an interruption, which recover clears.
 */
#include "app/account/ResendCountdown.h"

#include "app/base/model/ReadingRules.h"
#include "app/base/server/ReplyEnvelope.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Value.h"
#include "platform/ui/UIButton.h"

// Invalidating here keeps the run loop from firing tick after the countdown is gone.
ResendCountdown::~ResendCountdown() {
  if (timer_) timer_->invalidate();
}

std::optional<std::int32_t> ResendCountdown::toldSeconds(const ReplyEnvelope& envelope) {
  const Value* data = envelope.dataDictionary();
  const long long told = data ? Reading::integer(*data, "resend_seconds") : 0;
  // For example, 45 is returned as is, while 0, a negative number, 4000 or a reply with no data
  // dictionary give nothing.
  if (told < 1 || told > kLongestWait) return std::nullopt;
  return static_cast<std::int32_t>(told);
}

void ResendCountdown::start(std::function<void(NSTimer&)> tick, std::int32_t seconds) {
  if (timer_) timer_->invalidate();
  seconds_ = seconds;
  interrupted_ = false;
  timer_ = NSTimer::scheduledTimerWithTimeInterval_repeats_block(1.0, true, std::move(tick));
}

void ResendCountdown::tick(NSTimer& timer, UIButton* button) {
  // Counting from 60, ticks 1 to 59 show 59 down to 1; the 60th finds seconds_ at 1, stops the
  // timer and restores the idle title.
  if (seconds_ <= 1) {
    timer.invalidate();
    seconds_ = kSeconds;
    if (button) {
      button->setTitle_forState(kIdleTitle, UIControlStateNormal);
      button->setEnabled(true);
    }
    return;
  }
  --seconds_;
  if (button) {
    button->setEnabled(false);
    button->setTitle_forState(format("重新获取验证码(%d)", {seconds_}), UIControlStateNormal);
  }
}

void ResendCountdown::release() {
  seconds_ = kSeconds;
  // interrupted_ is set only when a live timer is stopped, so a count that had already finished
  // leaves recover with nothing to do.
  if (timer_ && timer_->isValid()) {
    timer_->invalidate();
    interrupted_ = true;
  }
  timer_.reset();
}

void ResendCountdown::recover(UIButton* button) {
  if (!interrupted_) return;
  interrupted_ = false;
  if (!button) return;
  button->setTitle_forState(kIdleTitle, UIControlStateNormal);
  button->setEnabled(true);
}

bool ResendCountdown::isCounting() const { return timer_ && timer_->isValid(); }
