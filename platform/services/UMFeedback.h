#pragma once
// The user-feedback client. Every call is recorded (ServiceCalls, service
// "UMFeedback"). It gives the device's id (the push alias) and the message
// type (the alias type), takes push payloads, and makes its own modal
// feedback screen for the app to present.

#include <memory>
#include <string>

#include "platform/foundation/Value.h"

class UIViewController;

class UMFeedback : public std::enable_shared_from_this<UMFeedback> {
 public:
  static inline const std::string kService = "UMFeedback";
  // The alias type the feedback service's pushes go under.
  static inline const std::string kMessageType = "UMFeedback";

  static void setAppkey(const std::string& appKey);
  static std::shared_ptr<UMFeedback> sharedInstance();
  // This device's id: random once per data root, kept in a file of the
  // library folder; a test may set it.
  static std::string uuid();
  static std::string messageType() { return kMessageType; }
  static void didReceiveRemoteNotification(const Value& userInfo);
  // A new feedback screen, to be presented modally.
  static std::shared_ptr<UIViewController> feedbackModalViewController();

  // The screen the service pushes when a reply comes (none), and whether it pushes.
  void setFeedbackViewController_shouldPush(const std::shared_ptr<UIViewController>& controller, bool shouldPush);
  std::shared_ptr<UIViewController> feedbackViewController() const { return controller_; }
  bool shouldPush() const { return shouldPush_; }

  // ---- The stand-in's settings
  static void setUUID(const std::string& uuid);
  static std::string appKey();
  static void resetForTesting();

 private:
  std::shared_ptr<UIViewController> controller_;
  bool shouldPush_ = true;
};
