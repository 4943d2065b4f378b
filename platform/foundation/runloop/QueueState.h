#pragma once
// The shared state of a dispatch queue other than the main queue: its pending
// blocks and its worker threads (one for a serial queue, a small pool for the
// global queue). Workers keep the state alive; a serial queue's worker ends
// once the queue is released and its blocks have run.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"

class LoopCore;

class QueueState : public std::enable_shared_from_this<QueueState> {
 public:
  using Block = std::function<void()>;

  static std::shared_ptr<QueueState> make(std::string label, int workers);
  QueueState(std::string label, int workers);

  const std::string& label() const { return label_; }
  bool isConcurrent() const { return slots_.size() > 1; }

  void enqueue(Block block);
  // No more handles: the worker leaves once the pending blocks have run.
  void release();
  // Whether the calling thread is one of this queue's workers.
  bool isCurrent() const;

  // Barrier query: nothing pending that a free worker could take, and every
  // busy worker is parked in an idle run loop of its own.
  bool idle(NSTimeInterval now);

 private:
  struct Slot {
    bool alive = false;
    bool executing = false;
    std::shared_ptr<LoopCore> loop;
  };

  void startWorkersLocked();
  void workerMain(std::size_t index);

  const std::string label_;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<Block> pending_;
  std::vector<Slot> slots_;
  bool released_ = false;
};
