#pragma once
// The first step of finding a lost password. For now a bare titled screen
// that the login screen can push.

#include <memory>

#include "platform/ui/UIViewController.h"

class FindPasswordViewController : public UIViewController {
 public:
  static std::shared_ptr<FindPasswordViewController> init();
  void viewDidLoad() override;
};
