/*
 * Keeps a mutex-guarded list of observer entries and delivers posts synchronously. Each entry
 * holds a weak observer, its raw pointer as the removal key, name and sender filters, and a shared
 * Registration. The Registration's live flag lets a removal stop a delivery that was already
 * collected. post gathers matching live observers under the lock, prunes expired entries, then
 * runs the blocks unlocked.
 */
#include "platform/foundation/NSNotificationCenter.h"

#include <algorithm>

#include "platform/foundation/NoDestructor.h"

NSNotificationCenter& NSNotificationCenter::defaultCenter() {
  static NoDestructor<NSNotificationCenter> center;
  return *center;
}

void NSNotificationCenter::addObserver(const std::shared_ptr<void>& observer, const std::string& name, Block block,
                                       const void* sender) {
  if (!observer || !block) return;
  std::lock_guard lock(mutex_);
  // Expired entries are pruned on every add, so the list stays bounded even when nothing is ever
  // posted.
  std::erase_if(entries_, [](const Entry& e) { return e.observer.expired(); });
  entries_.push_back({observer, observer.get(), name, sender, std::make_shared<Registration>(std::move(block))});
}

void NSNotificationCenter::removeObserver(const void* observer) {
  std::vector<Entry> removed;
  {
    std::lock_guard lock(mutex_);
    // stable_partition keeps the remaining entries in registration order, which is the delivery
    // order.
    const auto split = std::stable_partition(entries_.begin(), entries_.end(),
                                             [&](const Entry& e) { return e.key != observer; });
    std::move(split, entries_.end(), std::back_inserter(removed));
    entries_.erase(split, entries_.end());
  }
  // The flags are cleared after the lock is released; a post that already copied this registration
  // checks live before calling the block.
  for (const auto& e : removed) e.registration->live = false;
}

void NSNotificationCenter::removeObserver(const void* observer, const std::string& name) {
  std::vector<Entry> removed;
  {
    std::lock_guard lock(mutex_);
    const auto split = std::stable_partition(entries_.begin(), entries_.end(), [&](const Entry& e) {
      return e.key != observer || e.name != name;
    });
    std::move(split, entries_.end(), std::back_inserter(removed));
    entries_.erase(split, entries_.end());
  }
  for (const auto& e : removed) e.registration->live = false;
}

void NSNotificationCenter::post(const NSNotification& note) {
  struct Delivery {
    std::shared_ptr<void> observer;
    std::shared_ptr<Registration> registration;
  };
  std::vector<Delivery> deliveries;
  // Expired entries are moved here so they are destroyed only after the lock has been released.
  std::vector<Entry> gone;
  {
    std::lock_guard lock(mutex_);
    if (recording_) recorded_.push_back(note);
    for (const auto& e : entries_) {
      if (!e.name.empty() && e.name != note.name) continue;
      // A null sender filter matches any sender; otherwise the sender's identity must match, so a
      // post with no sender never reaches a filtered entry.
      if (e.sender && e.sender != note.sender.get()) continue;
      // Locking the weak pointer keeps the observer alive until its block has run, even if every
      // other owner lets go during the post.
      if (auto observer = e.observer.lock()) deliveries.push_back({std::move(observer), e.registration});
    }
    const auto split = std::stable_partition(entries_.begin(), entries_.end(),
                                             [](const Entry& e) { return !e.observer.expired(); });
    std::move(split, entries_.end(), std::back_inserter(gone));
    entries_.erase(split, entries_.end());
  }
  // Delivered without the lock: observers add and remove observers and post
  // further notifications from their blocks.
  for (const auto& d : deliveries) {
    if (d.registration->live) d.registration->block(note);
  }
}

void NSNotificationCenter::postNotificationName(const std::string& name, Value object, Value userInfo,
                                                std::shared_ptr<void> sender) {
  post(NSNotification{name, std::move(object), std::move(sender), std::move(userInfo)});
}

std::vector<NSNotification> NSNotificationCenter::takeRecorded() {
  std::lock_guard lock(mutex_);
  std::vector<NSNotification> out;
  out.swap(recorded_);
  return out;
}

void NSNotificationCenter::setRecording(bool on) {
  std::lock_guard lock(mutex_);
  recording_ = on;
  // Turning recording off drops anything not yet taken.
  if (!on) recorded_.clear();
}
