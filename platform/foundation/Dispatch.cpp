#include "platform/foundation/Dispatch.h"

#include <condition_variable>
#include <mutex>

#include "platform/foundation/NoDestructor.h"
#include "platform/foundation/runloop/LoopCore.h"
#include "platform/foundation/runloop/QueueState.h"
#include "platform/foundation/runloop/Scheduler.h"

namespace {

constexpr int kGlobalWorkers = 4;

// Runs `block` through `post` and waits until it has run.
void postAndWait(const std::function<void(std::function<void()>)>& post, const DispatchQueue::Block& block) {
  std::mutex mutex;
  std::condition_variable cv;
  bool finished = false;
  post([&] {
    block();
    std::lock_guard lock(mutex);
    finished = true;
    cv.notify_one();  // under the lock: the waiter's frame outlives it
  });
  std::unique_lock lock(mutex);
  cv.wait(lock, [&] { return finished; });
}

}  // namespace

struct DispatchQueue::Impl {
  Impl(std::string l, std::shared_ptr<QueueState> s) : label(std::move(l)), state(std::move(s)) {}
  // The last handle of a serial queue lets its worker leave once idle.
  ~Impl() {
    if (state && !state->isConcurrent()) state->release();
  }
  const std::string label;
  const std::shared_ptr<QueueState> state;  // none for the main queue
};

DispatchQueue::DispatchQueue(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}
DispatchQueue::~DispatchQueue() = default;

std::shared_ptr<DispatchQueue> DispatchQueue::main() {
  static NoDestructor<std::shared_ptr<DispatchQueue>> queue(
      std::make_shared<DispatchQueue>(std::make_shared<Impl>("main", nullptr)));
  return *queue;
}

std::shared_ptr<DispatchQueue> DispatchQueue::global() {
  static NoDestructor<std::shared_ptr<DispatchQueue>> queue(
      std::make_shared<DispatchQueue>(std::make_shared<Impl>("global", QueueState::make("global", kGlobalWorkers))));
  return *queue;
}

std::shared_ptr<DispatchQueue> DispatchQueue::serial(const std::string& label) {
  return std::make_shared<DispatchQueue>(std::make_shared<Impl>(label, QueueState::make(label, 1)));
}

void DispatchQueue::async(Block block) {
  if (isMain()) {
    Scheduler::instance().mainLoop()->post(std::move(block));
  } else {
    impl_->state->enqueue(std::move(block));
  }
}

void DispatchQueue::after(NSTimeInterval seconds, Block block) {
  auto& scheduler = Scheduler::instance();
  const NSTimeInterval due = scheduler.now() + seconds;
  if (isMain()) {
    scheduler.mainLoop()->addDelayed(due, std::move(block));
  } else {
    scheduler.dispatchAfter(due, impl_->state, std::move(block));
  }
}

void DispatchQueue::sync(Block block) {
  if (isMain()) {
    if (isMainThread()) {
      block();
    } else {
      postAndWait([](std::function<void()> b) { Scheduler::instance().mainLoop()->post(std::move(b)); }, block);
    }
    return;
  }
  // A concurrent queue may run a sync block on the caller's thread, and a
  // serial queue already running this thread would wait on itself.
  if (impl_->state->isConcurrent() || impl_->state->isCurrent()) {
    block();
    return;
  }
  const auto state = impl_->state;
  postAndWait([&](std::function<void()> b) { state->enqueue(std::move(b)); }, block);
}

const std::string& DispatchQueue::label() const { return impl_->label; }

bool DispatchQueue::isMain() const { return impl_->state == nullptr; }
