/*
 * Runs work on the main thread: at once when already there, otherwise queued there for later.
 */
#include "app/base/util/RunOnMain.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/RunLoop.h"

namespace RunOnMain {

// The work runs synchronously only on the main thread; from any other thread it is moved onto the
// main queue and this returns before it runs.
void run(std::function<void()> work) {
  if (isMainThread()) {
    work();
    return;
  }
  DispatchQueue::main()->async(std::move(work));
}

}  // namespace RunOnMain
