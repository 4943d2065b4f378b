#pragma once
// The people-by-interest page that ends sign-up. For now a bare titled table
// screen that keeps what the profile step hands it.

#include <memory>
#include <optional>

#include "platform/foundation/Value.h"
#include "platform/ui/UITableViewController.h"

class DiscoverInterstTableViewController : public UITableViewController {
 public:
  // The interest records (an array) are kept only for sign-up.
  static std::shared_ptr<DiscoverInterstTableViewController> initWithStyle_interestList_isPushBySignUp(
      UITableViewStyle style, const std::optional<Value>& interestList, bool isPushBySignUp);
  explicit DiscoverInterstTableViewController(UITableViewStyle style) : UITableViewController(style) {}

  void viewDidLoad() override;

  const Value& interestList() const { return interestList_; }
  bool isPushBySignUp() const { return isPushBySignUp_; }
  void setIsPushBySignUp(bool on) { isPushBySignUp_ = on; }

 private:
  Value interestList_ = Value::array();
  bool isPushBySignUp_ = false;
};
