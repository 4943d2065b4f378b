#pragma once
// The compose screen. For now only what the tab bar needs of it: the named
// initialiser, the publishing mode, and a cancel button that dismisses it.

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/UIViewController.h"

enum PublishType : long long {
  PublishTypeWork = 0,
  PublishTypeComment = 1,
  PublishTypeForward = 2,
  PublishTypeAtMeReply = 3,
};

class PublishViewController : public UIViewController {
 public:
  // A new work: for the square (YES, no activity id) or for the activity
  // `actID` (NO).
  static std::shared_ptr<PublishViewController> initForPublishSquOrNot_actID(bool forSquare,
                                                                           std::optional<std::string> actID);

  PublishType publishType() const { return publishType_; }
  bool isPublishingToSquare() const { return forSquare_; }
  const std::optional<std::string>& actID() const { return actID_; }

  void viewDidLoad() override;
  // The cancel button: dismisses the screen (and its navigation controller).
  void cancel();

 private:
  void setUp();

  PublishType publishType_ = PublishTypeWork;
  bool forSquare_ = true;
  std::optional<std::string> actID_;
};
