#pragma once
// How many layer animations are under way: started, not yet stopped, and
// ending by themselves (endless repeats, such as a spinner's, are left out).
// The device shell lets them finish before it prints the screen. Main thread.

namespace CAAnimationsRunning {
int count();
}  // namespace CAAnimationsRunning
