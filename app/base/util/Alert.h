#pragma once
// The toast: a small dark rounded box with a short text on the key window
// that fades out by itself; the box is taken away at 1.5 s, which cuts its
// 2-second fade short. It takes no touches, and neither does it take the
// window's: a finger reaches every control, the one under the box too,
// while a toast shows. Toasts are not queued: a second one lies on top of
// the first with its own fade and removal, unless it says what a toast
// still on the window says (it is not shown again).

#include <string>

#include "platform/foundation/RunLoop.h"

class Alert {
 public:
  static constexpr NSTimeInterval kFadeDuration = 2.0;
  static constexpr NSTimeInterval kRemovalDelay = 1.5;

  // Returns at once; fading and removal run on the main loop. Called off the
  // main thread, it is shown from the main loop. An empty text shows
  // nothing: a box without words tells nothing and only blocks the window
  // (a failure with no text of its own has already shown the layer's toast).
  static void showAlert(const std::string& text);
};
