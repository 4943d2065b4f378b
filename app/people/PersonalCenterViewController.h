#pragma once
// The signed-in user's personal centre, tab 4. For now a bare screen; the
// tab list gives it its tab item.

#include <memory>

#include "platform/ui/UIViewController.h"

class PersonalCenterViewController : public UIViewController {
 public:
  static std::shared_ptr<PersonalCenterViewController> init();
};
