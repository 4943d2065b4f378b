#include "app/account/ResendCountdown.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Value.h"
#include "platform/ui/UIButton.h"

ResendCountdown::~ResendCountdown() {
  if (timer_) timer_->invalidate();
}

void ResendCountdown::start(std::function<void(NSTimer&)> tick) {
  if (timer_) timer_->invalidate();
  seconds_ = kSeconds;
  interrupted_ = false;
  timer_ = NSTimer::scheduledTimerWithTimeInterval_repeats_block(1.0, true, std::move(tick));
}

void ResendCountdown::tick(NSTimer& timer, UIButton* button) {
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
