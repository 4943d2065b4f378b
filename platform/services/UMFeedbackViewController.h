#pragma once
// The feedback service's own screen: a text area for the message and a close
// button that dismisses it. Sending goes nowhere on the stand-in.

#include <memory>

#include "platform/ui/UIViewController.h"

class UMFeedbackViewController : public UIViewController {
 public:
  void viewDidLoad() override;
};
