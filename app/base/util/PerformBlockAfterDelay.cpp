/*
 * Schedules a one-shot timer whose closure holds copies of the receiver and the block, so both
 * stay alive until it fires. When it fires, the block runs through fireBlockAfterDelay, which
 * skips an empty block.
 */
#include "app/base/util/PerformBlockAfterDelay.h"

namespace PerformBlockAfterDelay {

void performBlock_afterDelay(const std::shared_ptr<void>& receiver, std::function<void()> block,
                             NSTimeInterval delay) {
  NSTimer::scheduledTimerWithTimeInterval_repeats_block(
      delay, false, [receiver, block = std::move(block)](NSTimer&) { fireBlockAfterDelay(block); });
}

void fireBlockAfterDelay(const std::function<void()>& block) {
  if (block) block();
}

}  // namespace PerformBlockAfterDelay
