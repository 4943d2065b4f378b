#include "platform/foundation/ProcessExit.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

// Only a build with AddressSanitizer has the leak check (the flags come from
// the build, nothing here turns it on).
#if defined(__SANITIZE_ADDRESS__)
#define ZAVO_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZAVO_LEAK_CHECK 1
#endif
#endif

#if defined(ZAVO_LEAK_CHECK)
#include <sanitizer/lsan_interface.h>
#endif

namespace ProcessExit {

void withoutTeardown(int status) {
  std::cout.flush();
  std::fflush(nullptr);
#if defined(ZAVO_LEAK_CHECK)
  // Off when the run asked for no leak detection (detect_leaks=0).
  if (__lsan_do_recoverable_leak_check() != 0) status = kLeakStatus;
  std::fflush(nullptr);
#endif
  std::_Exit(status);
}

}  // namespace ProcessExit
