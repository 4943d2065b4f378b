#pragma once
// A navigation title: a title button with a small down arrow beside it. The
// arrow sits inside the 80-point button for titles under four UTF-16 units,
// just right of it otherwise.

#include <memory>
#include <string>

#include "platform/ui/UIView.h"

class UIButton;
class UIImageView;

class ZavoTitleView : public UIView {
 public:
  // The one creator makes it 80 x 30 at the origin.
  static std::shared_ptr<ZavoTitleView> initWithFrame(const CGRect& frame);
  explicit ZavoTitleView(const CGRect& frame = CGRectZero) : UIView(frame) {}

  const std::string& titleString() const { return titleString_; }
  void setTitleString(const std::string& title);

  // Made on first access.
  std::shared_ptr<UIButton> titleButton();
  void setTitleButton(const std::shared_ptr<UIButton>& button) { titleButton_ = button; }
  std::shared_ptr<UIImageView> accessoryImage();
  void setAccessoryImage(const std::shared_ptr<UIImageView>& image) { accessoryImage_ = image; }

 private:
  std::string titleString_;
  std::shared_ptr<UIButton> titleButton_;
  std::shared_ptr<UIImageView> accessoryImage_;
};
