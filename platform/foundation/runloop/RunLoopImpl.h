#pragma once
// What an NSRunLoop handle holds: the loop's shared core.

#include <memory>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/runloop/LoopCore.h"

struct NSRunLoop::Impl {
  explicit Impl(std::shared_ptr<LoopCore> c) : core(std::move(c)) {}
  // A thread's loop dies with the thread: its timers will never fire, so
  // they are invalidated and whatever their blocks hold is let go.
  ~Impl() {
    if (core && !core->isMain()) core->discardAll();
  }
  std::shared_ptr<LoopCore> core;
};
