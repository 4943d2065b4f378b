#pragma once
// Broadcasts may arrive from any queue (an upload's start comes from its own):
// a listener that touches the screen runs its work through here.

#include <functional>

namespace RunOnMain {
// Runs `work` now on the main thread, else queues it on the main queue.
void run(std::function<void()> work);
}  // namespace RunOnMain
