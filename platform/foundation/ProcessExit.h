#pragma once
// Ends the process at once, without the destructors of statics: a queue's
// run loop may still be running on its thread, and tearing shared objects
// down under it corrupts the heap. Standard output and every stdio stream
// are flushed first. A build with AddressSanitizer first runs the leak check
// that such an exit would skip: memory nothing reaches any more ends the
// process with kLeakStatus, its report on standard error.

namespace ProcessExit {

// LeakSanitizer's own status for a leak.
inline constexpr int kLeakStatus = 23;

[[noreturn]] void withoutTeardown(int status);

}  // namespace ProcessExit
