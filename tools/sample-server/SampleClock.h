#pragma once
// The sample server's own clock, which the code limits and lifetimes, the
// time texts of its replies and the dates of what is made read. It follows
// the system clock; with --manual-clock it stands still from the moment the
// server starts (with --clock-at, at the time given) and moves only when a
// test asks (POST /sample/clock with advance=SECONDS), so windows of a minute
// or an hour can be crossed without waiting, and a test knows the day the
// sample world is dated from. Safe from any thread.

#include <cstdint>
#include <functional>

namespace SampleClock {

// Seconds since 1970.
double now();
// The same in whole seconds.
std::int64_t seconds();
// Stops the clock at the current time; from then on only advance() moves it.
void useManual();
// Stops the clock at `seconds` since 1970; from then on only advance() moves it.
void useManualAt(double seconds);
// Moves the manual clock on (nothing under the system clock).
void advance(double seconds);

// Waits until the clock reads `moment`: under the system clock as time
// passes, under the manual clock until advance() brings it there. Gives up
// when `cancelled` answers true on waking (wakeAll() wakes every waiter to
// ask it); answers whether the moment came.
bool waitUntil(double moment, const std::function<bool()>& cancelled);
// Wakes every waitUntil to ask its `cancelled` again.
void wakeAll();

}  // namespace SampleClock
