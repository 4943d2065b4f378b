#pragma once
// The text field of the account screens: a left icon and a thin grey frame.
// Its left view is built anew each time it draws, so an icon set by the
// owning screen before the first draw shows.

#include <memory>

#include "platform/ui/UITextField.h"

class UIImage;

class TypeTextField : public UITextField {
 public:
  explicit TypeTextField(const CGRect& frame = CGRectZero) : UITextField(frame) {}

  std::shared_ptr<UIImage> leftViewImage() const { return leftViewImage_; }
  void setLeftViewImage(const std::shared_ptr<UIImage>& image) { leftViewImage_ = image; }

  void drawRect(const CGRect& rect) override;

  static void registerLayoutClass();

 protected:
  // The left view (icon column, or a plain margin without an icon) and the
  // 1-point frame; the frame's colour is left to the caller.
  void drawLeftViewAndFrame(const CGRect& rect);

 private:
  std::shared_ptr<UIImage> leftViewImage_;
};
