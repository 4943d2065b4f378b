#include "app/people/PersonalProfileTableViewController.h"

std::shared_ptr<PersonalProfileTableViewController> PersonalProfileTableViewController::initWithCustom_withUserID(
    bool custom, const std::string& userID) {
  auto controller = std::make_shared<PersonalProfileTableViewController>();
  controller->custom_ = custom;
  controller->userID_ = userID;
  return controller;
}
