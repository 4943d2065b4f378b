#pragma once
// The report page: titled "举报" on a white page, with nothing more yet.

#include <memory>

#include "platform/ui/UIViewController.h"

class AccusationViewController : public UIViewController {
 public:
  static std::shared_ptr<AccusationViewController> init() { return std::make_shared<AccusationViewController>(); }
  void viewDidLoad() override;
};
