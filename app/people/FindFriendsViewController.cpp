#include "app/people/FindFriendsViewController.h"

#include "platform/ui/UIView.h"

std::shared_ptr<FindFriendsViewController> FindFriendsViewController::init() {
  return std::make_shared<FindFriendsViewController>();
}

void FindFriendsViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  view()->setBackgroundColor(UIColor::whiteColor());
  setTitle("查找好友");
}
