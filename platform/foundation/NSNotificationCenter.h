#pragma once
// Named notifications, delivered synchronously on the posting thread to the
// observers in the order they registered. The observer list is taken at post
// time, so an observer may remove itself or another during delivery. Observers
// are held weakly: one that is gone is skipped and dropped. Adding the same
// observer twice delivers twice. An observer removed during a post gets no
// more of it; one added during a post gets only later posts.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

struct NSNotification {
  std::string name;
  // The notification's object, when it is a value
  // (the NEW_NOTIFICATION counters, a list of activities, ...).
  Value object;
  // The sender, when the object is a live object (a text field, an upload);
  // observers may filter on it by identity.
  std::shared_ptr<void> sender;
  Value userInfo;
};

class NSNotificationCenter {
 public:
  using Block = std::function<void(const NSNotification&)>;

  static NSNotificationCenter& defaultCenter();

  // Registers `block` for notifications named `name` (empty: every name) and,
  // when `sender` is set, only those from that sender. The registration lives
  // as long as `observer` does and until it is removed.
  void addObserver(const std::shared_ptr<void>& observer, const std::string& name, Block block,
                   const void* sender = nullptr);
  void removeObserver(const void* observer);
  void removeObserver(const void* observer, const std::string& name);

  void post(const NSNotification& note);
  void postNotificationName(const std::string& name, Value object = nullptr, Value userInfo = nullptr,
                            std::shared_ptr<void> sender = nullptr);

  // Every notification posted since the last call, oldest first (tests).
  std::vector<NSNotification> takeRecorded();
  void setRecording(bool on);

 private:
  struct Registration {
    explicit Registration(Block b) : block(std::move(b)) {}
    Block block;
    // Cleared on removal, so a post already under way skips it.
    std::atomic<bool> live{true};
  };
  struct Entry {
    std::weak_ptr<void> observer;
    const void* key;
    std::string name;
    const void* sender;
    std::shared_ptr<Registration> registration;
  };
  std::mutex mutex_;
  std::vector<Entry> entries_;
  bool recording_ = false;
  std::vector<NSNotification> recorded_;
};
