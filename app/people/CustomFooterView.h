#pragma once
// The centred grey line under the first section of find friends: how many
// address-book friends were found ("通讯录好友" until some are).

#include <memory>
#include <string>

#include "platform/ui/UIView.h"

class UILabel;

class CustomFooterView : public UIView {
 public:
  static constexpr const char* kDefaultContent = "通讯录好友";

  static std::shared_ptr<CustomFooterView> init();
  static std::shared_ptr<CustomFooterView> initWithFrame(const CGRect& frame);
  // Use the factories: the set-up adds the label.
  explicit CustomFooterView(const CGRect& frame = CGRectZero) : UIView(frame) {}

  void commonInit();

  const std::string& content() const { return content_; }
  void setContent(const std::string& content);
  // Centred, light grey, 16 points; made on first use.
  const std::shared_ptr<UILabel>& label();

 private:
  std::string content_;
  std::shared_ptr<UILabel> label_;
};
