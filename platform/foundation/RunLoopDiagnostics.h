#pragma once
// Timing of the main loop's work, for benchmarks of how long it stays busy
// at a stretch.

#include <functional>

namespace RunLoopDiagnostics {
// Called on the main thread after each main-loop task (a queued block or a
// timer's firing) with the real seconds it took and the seconds the main
// thread spent running (which, on a busy machine, leaves out the time other
// processes had the processor); nullptr stops. Set it on the main thread.
using TaskObserver = std::function<void(double realSeconds, double threadSeconds)>;
void setMainTaskObserver(TaskObserver observer);

// The seconds of processor time the calling thread has used so far.
double threadSeconds();
}  // namespace RunLoopDiagnostics
