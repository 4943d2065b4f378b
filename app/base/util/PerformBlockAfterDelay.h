#pragma once
// Runs a block later on the calling thread's run loop.

#include <functional>
#include <memory>

#include "platform/foundation/RunLoop.h"

namespace PerformBlockAfterDelay {
// Schedules the block `delay` seconds from now on the current run loop; the
// receiver is kept alive until the block has run.
void performBlock_afterDelay(const std::shared_ptr<void>& receiver, std::function<void()> block,
                             NSTimeInterval delay);
// Runs the block (what the delayed perform calls).
void fireBlockAfterDelay(const std::function<void()>& block);
}  // namespace PerformBlockAfterDelay
