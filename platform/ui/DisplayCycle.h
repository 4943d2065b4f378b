#pragma once
// The layout and display pass. Marking a view (setNeedsLayout,
// setNeedsDisplay) schedules one pass on the main run loop's next turn; the
// pass lays out every visible window top-down, then draws the marked views
// that are on screen.

class DisplayCycle {
 public:
  static void schedule();
  static void runNow();
  // Forgets a pass scheduled on a run loop that a test has since reset.
  static void resetForTesting();
};
