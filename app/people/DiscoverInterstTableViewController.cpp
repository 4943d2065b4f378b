#include "app/people/DiscoverInterstTableViewController.h"

std::shared_ptr<DiscoverInterstTableViewController>
DiscoverInterstTableViewController::initWithStyle_interestList_isPushBySignUp(UITableViewStyle style,
                                                                              const std::optional<Value>& interestList,
                                                                              bool isPushBySignUp) {
  auto screen = std::make_shared<DiscoverInterstTableViewController>(style);
  if (isPushBySignUp && interestList && interestList->is_array()) screen->interestList_ = *interestList;
  screen->isPushBySignUp_ = isPushBySignUp;
  return screen;
}

void DiscoverInterstTableViewController::viewDidLoad() {
  UITableViewController::viewDidLoad();
  setTitle("感兴趣的人");
}
