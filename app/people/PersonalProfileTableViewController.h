#pragma once
// One user's profile page: another user's (custom YES) or the signed-in
// user's own. For now it only keeps what its opener hands it and its paging
// state; it requests nothing until its own screen is built.

#include <memory>
#include <string>

#include "platform/ui/UIViewController.h"

class PersonalProfileTableViewController : public UIViewController {
 public:
  static constexpr int kPageSize = 10;

  static std::shared_ptr<PersonalProfileTableViewController> initWithCustom_withUserID(bool custom,
                                                                                       const std::string& userID);

  bool isCustom() const { return custom_; }
  const std::string& userID() const { return userID_; }
  int currentPage() const { return currentPage_; }
  int pageSize() const { return pageSize_; }
  int totalPage() const { return totalPage_; }

 private:
  bool custom_ = false;
  std::string userID_;
  int currentPage_ = 1;
  int pageSize_ = kPageSize;
  int totalPage_ = 1;
};
