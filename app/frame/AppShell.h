#pragma once
// The device shell of the running app: the platform's shell, except that
// before printing a screen it also waits (a bounded while) for the server
// requests in flight, so the screen shows their answers.

#include <iosfwd>

#include "platform/ui/DeviceShell.h"

class AppShell : public DeviceShell {
 public:
  static constexpr double kReplyWaitSeconds = 15.0;

  AppShell(std::istream& in, std::ostream& out, bool interactive) : DeviceShell(in, out, interactive) {}

  void settle() override;
  using DeviceShell::printScreen;
};
