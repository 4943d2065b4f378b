#pragma once
// The 60-second countdown of a code screen's resend button: a repeating
// one-second timer on the main run loop. The button shows
// "重新获取验证码(59)" down to "(1)" while disabled, and on the 60th tick
// reads "重新获取验证码" and is enabled again. Only one countdown runs at a
// time: starting one stops the one before.
//
// Stopping (release) leaves the button as it is. A count stopped midway is
// remembered, so the screen can give the button back (recover) when it shows
// again instead of leaving it disabled for good.
//
// A reply that sends a code may tell how long until the server sends the
// next (`resend_seconds` in its data): the same request repeated within that
// time, its first reply lost, is answered as sent with the code already on
// its way and the seconds left. The count then runs from those seconds, so
// that it ends when the server takes a new request, not a fresh minute later.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class NSTimer;
class ReplyEnvelope;
class UIButton;

class ResendCountdown {
 public:
  static constexpr std::int32_t kSeconds = 60;
  static constexpr const char* kIdleTitle = "重新获取验证码";

  ResendCountdown() = default;
  ResendCountdown(const ResendCountdown&) = delete;
  ResendCountdown& operator=(const ResendCountdown&) = delete;
  ~ResendCountdown();

  // The seconds a code reply says are left until the next code (1 to
  // kLongestWait); nothing when it says none.
  static constexpr std::int32_t kLongestWait = 3600;
  static std::optional<std::int32_t> toldSeconds(const ReplyEnvelope& envelope);

  // Schedules the timer, counting down from `seconds`; `tick` runs each
  // second (the screen's resendCountdown, which calls tick below). The timer
  // keeps what `tick` captures until it is invalidated.
  void start(std::function<void(NSTimer&)> tick, std::int32_t seconds = kSeconds);
  // One second of the count on `button`.
  void tick(NSTimer& timer, UIButton* button);
  // Stops a running count; seconds go back to 60.
  void release();
  // After a count was stopped midway: the button back to its idle title, enabled.
  void recover(UIButton* button);

  std::int32_t rsendSeconds() const { return seconds_; }
  const std::shared_ptr<NSTimer>& rsendTimer() const { return timer_; }
  bool isCounting() const;

 private:
  std::int32_t seconds_ = kSeconds;
  std::shared_ptr<NSTimer> timer_;
  bool interrupted_ = false;
};
