#pragma once
// Finding friends from the address book ("查找好友"). For now a bare titled
// screen: the phone-binding steps return to it.

#include <memory>

#include "platform/ui/UIViewController.h"

class FindFriendsViewController : public UIViewController {
 public:
  static std::shared_ptr<FindFriendsViewController> init();
  void viewDidLoad() override;
};
