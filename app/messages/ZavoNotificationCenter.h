#pragma once
// The unread-counter poller. While started it asks SjUserCenter/get_new_notify
// at once and then every 10 seconds on the main run loop, at most one request
// in flight; each answer with status 1 and a data dictionary is written to the
// object store's NewNotificationEntity and then broadcast as NEW_NOTIFICATION
// with that dictionary as the object (new_notify, new_followed, new_comment,
// new_at, new_digg, new_message). Start while running and stop while stopped
// change nothing. A tick without a stored access_token sends nothing.

#include <memory>

#include "platform/foundation/RunLoop.h"

inline constexpr const char* NEW_NOTIFICATION = "NEW_NOTIFICATION";

class ZavoNotificationCenter : public std::enable_shared_from_this<ZavoNotificationCenter> {
 public:
  static constexpr NSTimeInterval kPollInterval = 10.0;

  // Makes the shared poller if there is none and, unless its timer runs,
  // schedules the timer on the calling (main) thread's run loop and polls once.
  static void startPostNotification();
  // Invalidates the timer and drops the shared poller. A request in flight
  // keeps its poller until it is answered, and its answer is still stored
  // and broadcast.
  static void stopPostNotification();
  // The shared poller, while started.
  static std::shared_ptr<ZavoNotificationCenter> sharedCenter();

  // One poll: the timer's action.
  void getNewNotification();
  bool isExecuting() const { return isExecuting_; }

 private:
  bool isExecuting_ = false;
};
