#pragma once
// The phone-binding row of find friends: the owner's text and picture, and
// at the right whether a number is bound ("已绑定") or not ("未绑定").

#include <memory>
#include <string>

#include "platform/ui/UITableViewCell.h"

class UILabel;

class BindingPhoneTableViewCell : public UITableViewCell {
 public:
  static constexpr const char* kBound = "已绑定";
  static constexpr const char* kUnbound = "未绑定";

  static std::shared_ptr<BindingPhoneTableViewCell> initWithStyle_reuseIdentifier(UITableViewCellStyle style,
                                                                                  const std::string& reuseIdentifier);
  // Use the factory: it places the status label.
  explicit BindingPhoneTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                     std::string reuseIdentifier = {})
      : UITableViewCell(style, std::move(reuseIdentifier)) {}

  bool isBinding() const { return isBinding_; }
  void setIsBinding(bool isBinding);
  // Light grey, 14 points, centred, 50 wide and 30 from the right edge; made on first use.
  const std::shared_ptr<UILabel>& label();

 private:
  bool isBinding_ = false;
  std::shared_ptr<UILabel> label_;
};
