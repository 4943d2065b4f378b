/*
 * Keeps one process-wide deque of shared task pointers behind a single mutex, and every operation
 * locks that mutex, so each call is atomic by itself. Two calls are not atomic together: a dequeue
 * after firstObject may return a different head. The deque sits in an optional: initQueue and
 * enqueueWithOBJ create it, destoryQueue drops it, and every read treats a missing deque as empty.
 * remove and moveToTail match tasks by pointer identity, not by their contents.
 */
#include "app/base/server/NetworkRequestQueue.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <optional>

namespace {

struct SharedQueue {
  std::mutex mutex;
  std::optional<std::deque<NetworkRequestQueue::Task>> tasks;
};

// A function-local static, so the queue is built on first use and its construction is thread-safe
// under C++11 rules.
SharedQueue& shared() {
  static SharedQueue queue;
  return queue;
}

}  // namespace

void NetworkRequestQueue::initQueue() {
  auto& q = shared();
  const std::lock_guard lock(q.mutex);
  if (!q.tasks) q.tasks.emplace();
}

void NetworkRequestQueue::destoryQueue() {
  auto& q = shared();
  const std::lock_guard lock(q.mutex);
  q.tasks.reset();
}

void NetworkRequestQueue::clearQueue() {
  auto& q = shared();
  const std::lock_guard lock(q.mutex);
  if (q.tasks) q.tasks->clear();
}

std::size_t NetworkRequestQueue::queueSize() {
  auto& q = shared();
  const std::lock_guard lock(q.mutex);
  return q.tasks ? q.tasks->size() : 0;
}

bool NetworkRequestQueue::isEmpty() { return queueSize() == 0; }

void NetworkRequestQueue::enqueueWithOBJ(Task task) {
  if (!task) return;
  auto& q = shared();
  const std::lock_guard lock(q.mutex);
  // Appending recreates a list dropped by destoryQueue, so an enqueue never needs initQueue first.
  if (!q.tasks) q.tasks.emplace();
  q.tasks->push_back(std::move(task));
}

NetworkRequestQueue::Task NetworkRequestQueue::dequeue() {
  auto& q = shared();
  const std::lock_guard lock(q.mutex);
  if (!q.tasks || q.tasks->empty()) return nullptr;
  Task head = std::move(q.tasks->front());
  q.tasks->pop_front();
  return head;
}

NetworkRequestQueue::Task NetworkRequestQueue::firstObject() {
  auto& q = shared();
  const std::lock_guard lock(q.mutex);
  return q.tasks && !q.tasks->empty() ? q.tasks->front() : nullptr;
}

void NetworkRequestQueue::loop() {
  auto& q = shared();
  const std::lock_guard lock(q.mutex);
  if (!q.tasks || q.tasks->empty()) return;
  Task head = std::move(q.tasks->front());
  q.tasks->pop_front();
  q.tasks->push_back(std::move(head));
}

bool NetworkRequestQueue::remove(const Task& task) {
  auto& q = shared();
  const std::lock_guard lock(q.mutex);
  if (!q.tasks) return false;
  // std::find compares shared_ptr values, so only the same task object matches; if one task was
  // queued twice, only its first entry goes.
  const auto it = std::find(q.tasks->begin(), q.tasks->end(), task);
  if (it == q.tasks->end()) return false;
  q.tasks->erase(it);
  return true;
}

bool NetworkRequestQueue::moveToTail(const Task& task) {
  auto& q = shared();
  const std::lock_guard lock(q.mutex);
  if (!q.tasks) return false;
  const auto it = std::find(q.tasks->begin(), q.tasks->end(), task);
  if (it == q.tasks->end()) return false;
  // Copied before erase, because erasing from a deque invalidates the iterator it points through.
  Task moved = *it;
  q.tasks->erase(it);
  q.tasks->push_back(std::move(moved));
  return true;
}
