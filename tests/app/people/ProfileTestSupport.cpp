/*
 * Copies the toast texts before anything else, then moves the clock past the fade and removal
 * delay with half a second to spare and drains the run loop.
 */
#include "tests/app/people/ProfileTestSupport.h"

#include "app/base/util/Alert.h"

std::vector<std::string> ProfileTest::takeToasts() {
  const auto texts = toastTexts(window);
  RunLoopTesting::advance(Alert::kFadeDuration + Alert::kRemovalDelay + 0.5);
  RunLoopTesting::runUntilIdle();
  return texts;
}
