#pragma once

#include <memory>
#include <string>

#include "platform/ui/UIViewController.h"

class PersonalProfileTableViewController : public UIViewController {
 public:
  static std::shared_ptr<PersonalProfileTableViewController> initWithCustom_withUserID(bool custom,
                                                                                       const std::string& userID);

  bool isCustom() const { return custom_; }
  const std::string& userID() const { return userID_; }

 private:
  bool custom_ = false;
  std::string userID_;
};
