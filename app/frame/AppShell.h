#pragma once
// The device shell of the running app: the platform's shell, except that
// settling also waits a bounded while for the server requests in flight
// (besides the pictures), so the screen shows their answers when they come
// quickly, and a `pull up` that sent a request has started a load. A request
// the server holds does not hold the shell: after kReplyWaitSeconds it prints
// what shows meanwhile ("发送中..."), and `wait` lets more time pass. Under the manual
// clock (the tour) the clock stands still while replies travel, so the wait
// is in real time, up to kManualClockReplyWaitSeconds. setReplyWaitSeconds
// sets another bound for both (`zavo --reply-wait SECONDS`), for a slow
// machine or a script that wants every answer on screen.

#include <iosfwd>

#include "platform/ui/DeviceShell.h"

class AppShell : public DeviceShell {
 public:
  static constexpr double kReplyWaitSeconds = 1.0;
  static constexpr double kManualClockReplyWaitSeconds = 15.0;

  using DeviceShell::DeviceShell;

  // The longest the shell waits for replies after a command; negative gives
  // back the default.
  void setReplyWaitSeconds(double seconds) { replyWait_ = seconds; }

  using DeviceShell::printScreen;

 protected:
  bool awaitingReplies() const override;
  std::size_t requestsSent() const override;
  double replyWaitSeconds() const override;

 private:
  double replyWait_ = -1;
};
