#pragma once
// Dispatch queues: the main queue (the main run loop), concurrent global
// queues and named serial queues, each serial queue on a thread of its own.
// A block on a serial queue may run that thread's run loop (NSRunLoop::run),
// which then occupies the queue until the loop has no timers left.

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/RunLoop.h"

class DispatchQueue {
 public:
  using Block = std::function<void()>;

  static std::shared_ptr<DispatchQueue> main();
  static std::shared_ptr<DispatchQueue> global();
  // A serial queue labelled `label` ("uploadQueue", "fetchGroup", ...).
  static std::shared_ptr<DispatchQueue> serial(const std::string& label);

  void async(Block block);
  // Runs the block `seconds` from now by the clock (manual or system).
  void after(NSTimeInterval seconds, Block block);
  // Runs the block on this queue and waits for it. Onto the main queue from
  // another thread this does not deadlock under the manual clock: the main
  // thread runs it at its next pump (advance, runUntilIdle, waitUntil, or the
  // app's run loop). sync onto the queue one is already running on runs inline.
  void sync(Block block);

  const std::string& label() const;
  bool isMain() const;

  struct Impl;
  explicit DispatchQueue(std::shared_ptr<Impl> impl);
  ~DispatchQueue();
  Impl& impl() { return *impl_; }

 private:
  std::shared_ptr<Impl> impl_;
};

using dispatch_queue_t = std::shared_ptr<DispatchQueue>;

inline dispatch_queue_t dispatch_get_main_queue() { return DispatchQueue::main(); }
inline dispatch_queue_t dispatch_get_global_queue(long /*priority*/ = 0, unsigned long /*flags*/ = 0) {
  return DispatchQueue::global();
}
inline dispatch_queue_t dispatch_queue_create(const std::string& label) { return DispatchQueue::serial(label); }
inline void dispatch_async(const dispatch_queue_t& q, DispatchQueue::Block b) { q->async(std::move(b)); }
inline void dispatch_sync(const dispatch_queue_t& q, DispatchQueue::Block b) { q->sync(std::move(b)); }
inline void dispatch_after(NSTimeInterval seconds, const dispatch_queue_t& q, DispatchQueue::Block b) {
  q->after(seconds, std::move(b));
}
