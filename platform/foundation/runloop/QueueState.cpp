/*
 * Runs the blocks posted to one dispatch queue on detached worker threads, started on demand.
 * enqueue appends under mutex_ and starts a thread for each slot that has none. Each worker takes
 * blocks in FIFO order, marks its slot executing while a block runs, and exits once nothing is
 * pending after release. Every state change bumps the Scheduler's generation, so barriers re-check
 * idle.
 */
#include "platform/foundation/runloop/QueueState.h"

#include <pthread.h>

#include <thread>

#include "platform/foundation/runloop/LoopCore.h"
#include "platform/foundation/runloop/RunLoopImpl.h"
#include "platform/foundation/runloop/Scheduler.h"

namespace {
// Set by each worker for its own thread, so isCurrent is a single pointer comparison.
thread_local const QueueState* currentQueue = nullptr;
}

std::shared_ptr<QueueState> QueueState::make(std::string label, int workers) {
  auto queue = std::make_shared<QueueState>(std::move(label), workers);
  Scheduler::instance().registerQueue(queue);
  return queue;
}

QueueState::QueueState(std::string label, int workers)
    : label_(std::move(label)), slots_(static_cast<std::size_t>(workers < 1 ? 1 : workers)) {}

void QueueState::enqueue(Block block) {
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(block));
  startWorkersLocked();
  Scheduler::instance().bump();
  cv_.notify_one();
}

void QueueState::release() {
  std::lock_guard lock(mutex_);
  released_ = true;
  Scheduler::instance().bump();
  cv_.notify_all();
}

bool QueueState::isCurrent() const { return currentQueue == this; }

void QueueState::startWorkersLocked() {
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].alive) continue;
    slots_[i].alive = true;
    // The capture of shared_from_this keeps the state alive for as long as any worker runs; it
    // requires shared_ptr ownership, which make provides.
    std::thread([self = shared_from_this(), i] { self->workerMain(i); }).detach();
  }
}

void QueueState::workerMain(std::size_t index) {
  currentQueue = this;
  // Thread names are limited to 16 bytes including the terminator, so at most 15 characters are
  // kept.
  pthread_setname_np(pthread_self(), label_.substr(0, 15).c_str());
  auto loop = NSRunLoop::currentRunLoop().impl().core;

  std::unique_lock lock(mutex_);
  Slot& slot = slots_[index];
  slot.loop = loop;
  for (;;) {
    // After release, pending blocks still run before the worker leaves.
    cv_.wait(lock, [&] { return !pending_.empty() || released_; });
    if (pending_.empty()) {
      // Clearing alive lets a later enqueue start a fresh worker for this slot.
      slot.alive = false;
      slot.loop = nullptr;
      Scheduler::instance().bump();
      return;
    }
    Block block = std::move(pending_.front());
    pending_.pop_front();
    slot.executing = true;
    Scheduler::instance().bump();
    lock.unlock();
    block();
    // Let go of what the block holds while still counted as busy.
    block = nullptr;
    lock.lock();
    slot.executing = false;
    Scheduler::instance().bump();
  }
}

bool QueueState::idle(NSTimeInterval now) {
  std::lock_guard lock(mutex_);
  bool freeWorker = false;
  for (const auto& slot : slots_) {
    if (!slot.executing) {
      freeWorker = true;
      continue;
    }
    // A block running its thread's run loop occupies the queue; it is idle
    // when that loop is parked with nothing due.
    if (!slot.loop || !slot.loop->parkedIdle(now)) return false;
  }
  // For example, with two slots, one busy but parked idle and one pending block, the free worker
  // will take the block, so the queue is not idle. When every worker is busy, pending blocks
  // cannot start and the queue still counts as idle.
  return pending_.empty() || !freeWorker;
}
