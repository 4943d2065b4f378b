#pragma once
// The short tour of the running app, played through the device shell with
// every screen printed: launch on the intro pages, page through them, "登录",
// a sample account and its password, the tab bar with its badges, and the
// unread poll ten seconds later. Each step checks what it should have led
// to; the tour stops at the first step that did not, and answers 1.
//
// The tour expects a fresh data folder and the sample server's first
// account (13800000001, password sample1).

#include <iosfwd>
#include <memory>

class AppDelegate;

namespace AppTour {

inline constexpr const char* kAccount = "13800000001";
inline constexpr const char* kPassword = "sample1";

// Launches the application with `delegate` and plays the tour into `out`;
// answers the exit status. A `replyWaitSeconds` of 0 or more bounds the wait
// for replies after each step instead of the shell's own bound.
int run(const std::shared_ptr<AppDelegate>& delegate, std::ostream& out, double replyWaitSeconds = -1);

}  // namespace AppTour
