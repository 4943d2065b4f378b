#pragma once
// The first step of phone sign-up. For now a bare titled screen that the
// intro pages and the login screen can push.

#include <memory>

#include "platform/ui/UIViewController.h"

class SignUpViewController : public UIViewController {
 public:
  static std::shared_ptr<SignUpViewController> init();
  void viewDidLoad() override;
};
