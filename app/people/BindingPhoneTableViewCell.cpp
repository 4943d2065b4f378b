#include "app/people/BindingPhoneTableViewCell.h"

#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIFont.h"
#include "platform/ui/UILabel.h"

std::shared_ptr<BindingPhoneTableViewCell> BindingPhoneTableViewCell::initWithStyle_reuseIdentifier(
    UITableViewCellStyle style, const std::string& reuseIdentifier) {
  auto cell = std::make_shared<BindingPhoneTableViewCell>(style, reuseIdentifier);
  const auto& status = cell->label();
  cell->addSubview(status);
  status->setTranslatesAutoresizingMaskIntoConstraints(false);
  const NSLayoutConstraint::Views views{{"_label", status}};
  for (const char* format : {"V:|[_label]|", "H:[_label(50)]-30-|"}) {
    cell->addConstraints(NSLayoutConstraint::constraintsWithVisualFormat_options_metrics_views(format, 0, {}, views));
  }
  return cell;
}

void BindingPhoneTableViewCell::setIsBinding(bool isBinding) {
  isBinding_ = isBinding;
  label()->setText(isBinding ? kBound : kUnbound);
}

const std::shared_ptr<UILabel>& BindingPhoneTableViewCell::label() {
  if (!label_) {
    label_ = std::make_shared<UILabel>();
    label_->setTextColor(UIColor::lightGrayColor());
    label_->setFont(UIFont::systemFontOfSize(14));
    label_->setTextAlignment(NSTextAlignment::Center);
    label_->setText(kUnbound);
  }
  return label_;
}
