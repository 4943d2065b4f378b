#pragma once
// The one shared request manager of the app: the platform's manager with no
// base address that also decodes replies labelled text/html (the product
// server labels its JSON so). Requests may be posted from any thread; every
// callback runs on the main loop.
//
// It also runs the retry queue (NetworkRequestQueue): tasks are posted one
// at a time in queue order, each gets at most three tries, and a failed one
// goes to the tail and is tried again on the 5-second retry timer. The queue
// and its timer live on the main loop; a task added from another thread is
// handed to it.

#include <atomic>
#include <memory>
#include <string>

#include "app/base/server/NetworkTask.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HTTPRequestManager.h"

class ZavoHTTPRequestManager : public HTTPRequestManager {
 public:
  static constexpr NSTimeInterval kRetryInterval = 5.0;

  // Made on first use together with the task queue; never released.
  static std::shared_ptr<ZavoHTTPRequestManager> manager();
  ZavoHTTPRequestManager();

  // The retry timer runs.
  bool isTiming() const { return isTiming_; }
  // A queued task is in flight.
  bool isExecuting() const { return isExecuting_; }

  // Queues a task with three tries, starts the retry timer when it is not
  // running, and posts at once when no task is in flight.
  void addTaskWithParameter_address_target_success_fail(const Value& parameter, const std::string& address,
                                                        std::any target, NetworkTask::Success success,
                                                        NetworkTask::Failure fail);
  // Posts the head task (it stays queued until it succeeds or runs out of
  // tries). A head with no tries left fails and leaves at once.
  void executeTask();
  // The timer's tick: posts the head when nothing is in flight.
  void checkAvailable();
  void activeTimer();
  void stopTimer();
  // A new 5-second timer in place of the current one; isTiming unchanged.
  void refreshTimer();

  // The error a task whose tries are used up gets when it is posted again.
  static NSError noTriesLeftError();

 private:
  void startTimer();
  void finishTask(const std::shared_ptr<NetworkTask>& task, long long remaining, const Value* reply,
                  const NSError* error);

  std::shared_ptr<NSTimer> timer_;
  std::atomic<bool> isTiming_{false};
  std::atomic<bool> isExecuting_{false};
};
