/*
 * Draws the account text field: each draw rebuilds the left view as an icon column when an icon is
 * set, or as a plain margin otherwise, and then sets a 1-point grey border.
 */
#include "app/account/TypeTextField.h"

#include <mutex>

#include "platform/image/UIImage.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/LayoutClassRegistry.h"
#include "platform/ui/UIImageView.h"

namespace {
constexpr CGFloat kIconSide = 15;
constexpr CGFloat kIconColumnWidth = 55;
constexpr CGFloat kPlainInset = 20;
}  // namespace

void TypeTextField::drawRect(const CGRect& rect) {
  drawLeftViewAndFrame(rect);
  // The colour is set here because drawLeftViewAndFrame only sets the border width.
  layer()->setBorderColor(UIColor::colorWithRed_green_blue_alpha(0.8, 0.8, 0.8, 1.0));
}

void TypeTextField::drawLeftViewAndFrame(const CGRect& rect) {
  UITextField::drawRect(rect);
  const CGFloat height = rect.size.height;
  std::shared_ptr<UIView> left;
  if (leftViewImage_) {
    left = UIView::initWithFrame(CGRectMake(0, 0, kIconColumnWidth, height));
    auto icon = UIImageView::initWithFrame(CGRectMake(0, 0, kIconSide, kIconSide));
    icon->setImage(leftViewImage_);
    // The icon is centred in the 55-point column: at a height of 44 its centre is (27.5, 22).
    icon->setCenter(CGPointMake(kIconColumnWidth / 2, height / 2));
    left->addSubview(icon);
  } else {
    // Without an icon, the text starts after a blank 20-point margin.
    left = UIView::initWithFrame(CGRectMake(0, 0, kPlainInset, height));
  }
  setLeftView(left);
  setLeftViewMode(UITextFieldViewMode::Always);
  layer()->setBorderWidth(1.0);
}

void TypeTextField::registerLayoutClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    LayoutClassRegistry::registerClass<TypeTextField>("TypeTextField", "UITextField")
        .property<std::shared_ptr<UIImage>>("leftViewImage", [](TypeTextField& field, const std::shared_ptr<UIImage>& image) {
          field.setLeftViewImage(image);
        });
  });
}
