#pragma once
// The sample server's own clock, which the code limits and lifetimes read.
// It follows the system clock; with --manual-clock it stands still from the
// moment the server starts and moves only when a test asks
// (POST /sample/clock with advance=SECONDS), so windows of a minute or an
// hour can be crossed without waiting. Safe from any thread.

namespace SampleClock {

// Seconds since 1970.
double now();
// Stops the clock at the current time; from then on only advance() moves it.
void useManual();
// Moves the manual clock on (nothing under the system clock).
void advance(double seconds);

}  // namespace SampleClock
