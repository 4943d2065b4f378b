#include "app/account/SignUpViewController.h"

#include "platform/ui/UIView.h"

std::shared_ptr<SignUpViewController> SignUpViewController::init() {
  auto screen = std::make_shared<SignUpViewController>();
  screen->setTitle("注册");
  return screen;
}

void SignUpViewController::viewDidLoad() { view()->setBackgroundColor(UIColor::whiteColor()); }
