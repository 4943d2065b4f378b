#pragma once
// The one shared queue of retry tasks (class-level operations over one
// list). Safe from any thread.

#include <cstddef>
#include <memory>

#include "app/base/server/NetworkTask.h"

class NetworkRequestQueue {
 public:
  using Task = std::shared_ptr<NetworkTask>;

  // Creates the list unless it exists.
  static void initQueue();
  // Empties the list and drops it.
  static void destoryQueue();
  static void clearQueue();
  static std::size_t queueSize();
  static bool isEmpty();
  // Appends; a null task is ignored.
  static void enqueueWithOBJ(Task task);
  // Removes and returns the head; nullptr when empty.
  static Task dequeue();
  // The head without removing it; nullptr when empty.
  static Task firstObject();
  // Moves the head to the tail; nothing when empty.
  static void loop();

  // Removes that task wherever it stands; false when it is not queued.
  static bool remove(const Task& task);
  // Moves that task to the tail; false when it is not queued.
  static bool moveToTail(const Task& task);
};
