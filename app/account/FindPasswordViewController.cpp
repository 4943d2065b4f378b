#include "app/account/FindPasswordViewController.h"

#include "platform/ui/UIView.h"

std::shared_ptr<FindPasswordViewController> FindPasswordViewController::init() {
  auto screen = std::make_shared<FindPasswordViewController>();
  screen->setTitle("找回密码");
  return screen;
}

void FindPasswordViewController::viewDidLoad() { view()->setBackgroundColor(UIColor::whiteColor()); }
