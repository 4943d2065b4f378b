#include "app/account/BindingPhoneTextField.h"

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

void BindingPhoneTextField::drawRect(const CGRect& rect) {
  UITextField::drawRect(rect);
  const CGFloat height = rect.size.height;
  std::shared_ptr<UIView> left;
  if (leftViewImage_) {
    left = UIView::initWithFrame(CGRectMake(0, 0, kIconColumnWidth, height));
    auto icon = UIImageView::initWithFrame(CGRectMake(0, 0, kIconSide, kIconSide));
    icon->setImage(leftViewImage_);
    icon->setCenter(CGPointMake(kIconColumnWidth / 2, height / 2));
    left->addSubview(icon);
  } else {
    left = UIView::initWithFrame(CGRectMake(0, 0, kPlainInset, height));
  }
  setLeftView(left);
  setLeftViewMode(UITextFieldViewMode::Always);
  layer()->setBorderWidth(1);
}

void BindingPhoneTextField::registerLayoutClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    LayoutClassRegistry::registerClass<BindingPhoneTextField>("BindingPhoneTextField", "UITextField")
        .property<std::shared_ptr<UIImage>>(
            "leftViewImage",
            [](BindingPhoneTextField& field, const std::shared_ptr<UIImage>& image) { field.setLeftViewImage(image); });
  });
}
