#pragma once
// The state of a timer shared between its owner, its run loop and whoever
// invalidates it from another thread.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/foundation/RunLoop.h"

class LoopCore;

struct NSTimer::Impl {
  Impl(NSTimeInterval interval, bool repeats, Block block, Value userInfo);

  // Runs the block unless the timer is invalid or its block is already
  // running; the block is held outside the lock while it runs so that an
  // invalidate from inside it (or from another thread) cannot destroy it.
  void runBlock(NSTimer& timer);

  const NSTimeInterval interval;
  const bool repeats;
  const Value userInfo;
  std::atomic<bool> valid{true};
  std::atomic<NSTimeInterval> fireDate;

  // Owned by the run loop, under its lock.
  NSTimeInterval anchor = 0;
  long long firings = 0;
  std::uint64_t sequence = 0;

  std::mutex mutex;
  Block block;                  // empty while running or once invalidated
  std::weak_ptr<LoopCore> loop;  // set once scheduled
  bool scheduled = false;
};
