#pragma once
// The message centre, tab 3. For now a bare screen; the tab list gives it
// its tab item.

#include <memory>

#include "platform/ui/UIViewController.h"

class MessageViewController : public UIViewController {
 public:
  static std::shared_ptr<MessageViewController> init();
};
