/*
 * Holds the app's shared request manager and drives the retry queue on the main loop. addTask
 * queues a task and starts it, executeTask posts the queue's head, and finishTask either removes
 * that head or sends it to the tail with one try fewer. isExecuting_ keeps a single task in
 * flight, and the repeating timer's checkAvailable posts the next head whenever none is. Work from
 * other threads reaches the main loop through onMain, so the queue and the timer are touched only
 * there.
 */
#include "app/base/server/ZavoHTTPRequestManager.h"

#include <functional>

#include "app/base/server/NetworkRequestQueue.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NoDestructor.h"

namespace {

// The queue and its timer belong to the main loop.
void onMain(std::function<void()> block) {
  // On the main thread the block runs at once, before onMain returns; from any other thread it
  // runs later on the main queue, in the order it was dispatched.
  if (isMainThread()) {
    block();
  } else {
    DispatchQueue::main()->async(std::move(block));
  }
}

}  // namespace

std::shared_ptr<ZavoHTTPRequestManager> ZavoHTTPRequestManager::manager() {
  // Never destroyed: a screen torn down while the process exits may still
  // cancel its requests.
  static NoDestructor<std::shared_ptr<ZavoHTTPRequestManager>> shared([] {
    auto made = std::make_shared<ZavoHTTPRequestManager>();
    NetworkRequestQueue::initQueue();
    return made;
  }());
  return *shared;
}

ZavoHTTPRequestManager::ZavoHTTPRequestManager() { responseSerializer.acceptableContentTypes.insert("text/html"); }

NSError ZavoHTTPRequestManager::noTriesLeftError() {
  return NSError{NSURLErrorDomain, NSURLErrorUnknown, "the task has no tries left"};
}

void ZavoHTTPRequestManager::addTaskWithParameter_address_target_success_fail(const Value& parameter,
                                                                              const std::string& address,
                                                                              std::any target,
                                                                              NetworkTask::Success success,
                                                                              NetworkTask::Failure fail) {
  auto task = std::make_shared<NetworkTask>();
  task->parameter = parameter;
  task->address = address;
  task->target = std::move(target);
  task->success = std::move(success);
  task->fail = std::move(fail);
  onMain([this, task = std::move(task)] {
    NetworkRequestQueue::enqueueWithOBJ(task);
    // Without a running timer a failed first task would never be tried again.
    activeTimer();
    if (!isExecuting_) executeTask();
  });
}

void ZavoHTTPRequestManager::executeTask() {
  onMain([this] {
    const auto task = NetworkRequestQueue::firstObject();
    if (!task) {
      isExecuting_ = false;
      return;
    }
    isExecuting_ = true;
    // The tries left are kept as text in the task. With a life of "3" this post logs 2 left; each
    // failure stores one less, and the third failure in a row reaches remaining 0, so the task
    // fails for good after three posts.
    const long long life = integerValue(Value(task->life));
    if (life <= 0) {
      // Posting it again would leave the queue waiting on it for ever.
      const NSError error = noTriesLeftError();
      finishTask(task, 0, nullptr, &error);
      return;
    }
    const long long remaining = life - 1;
    LOG_DEBUG("queued task to {} ({} tries left after this one) {}", task->address, remaining, task->parameter);
    POST(
        task->address, task->parameter,
        [this, task, remaining](const Value& reply) { finishTask(task, remaining, &reply, nullptr); },
        [this, task, remaining](const NSError& error) { finishTask(task, remaining, nullptr, &error); });
  });
}

void ZavoHTTPRequestManager::finishTask(const std::shared_ptr<NetworkTask>& task, long long remaining,
                                        const Value* reply, const NSError* error) {
  // Cleared on every outcome, so the next tick's checkAvailable or a new addTask may post the head
  // again.
  isExecuting_ = false;
  if (reply != nullptr) {
    // Off the queue before its callback runs, so a task the callback adds
    // cannot post this one again.
    NetworkRequestQueue::remove(task);
    if (task->success) task->success(task->target, *reply);
    // A success restarts the timer, so the next head is posted one full interval later by
    // checkAvailable, unless a task added meanwhile posts it first.
    refreshTimer();
    return;
  }
  // Out of tries: the task leaves the queue before its fail callback, as on success, and the timer
  // keeps running as it was.
  if (remaining <= 0) {
    LOG_WARN("queued task to {} failed for good: {}", task->address, error->description());
    NetworkRequestQueue::remove(task);
    if (task->fail) task->fail(task->target, *error);
    return;
  }
  LOG_INFO("queued task to {} failed, {} tries left: {}", task->address, remaining, error->description());
  // The smaller count is written back into the task, which then waits behind every other queued
  // task until a tick posts the head again.
  task->life = format("%D", {remaining});
  NetworkRequestQueue::moveToTail(task);
}

void ZavoHTTPRequestManager::checkAvailable() {
  onMain([this] {
    if (isExecuting_ || NetworkRequestQueue::isEmpty()) return;
    executeTask();
  });
}

void ZavoHTTPRequestManager::activeTimer() {
  onMain([this] {
    // The flag stops a second call from replacing a running timer; refreshTimer does not check it
    // and is the way to restart one.
    if (isTiming_) return;
    startTimer();
    isTiming_ = true;
  });
}

void ZavoHTTPRequestManager::stopTimer() {
  onMain([this] {
    if (timer_) timer_->invalidate();
    timer_.reset();
    isTiming_ = false;
  });
}

void ZavoHTTPRequestManager::refreshTimer() {
  onMain([this] { startTimer(); });
}

void ZavoHTTPRequestManager::startTimer() {
  // The old timer is stopped before the new one is scheduled, so only one repeating timer ticks at
  // a time.
  if (timer_) timer_->invalidate();
  timer_ = NSTimer::timerWithTimeInterval_repeats_block(kRetryInterval, true, [this](NSTimer&) { checkAvailable(); });
  NSRunLoop::mainRunLoop().addTimer(timer_);
}
