#include "app/people/CustomFooterView.h"

#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIFont.h"
#include "platform/ui/UILabel.h"

std::shared_ptr<CustomFooterView> CustomFooterView::init() { return initWithFrame(CGRectZero); }

std::shared_ptr<CustomFooterView> CustomFooterView::initWithFrame(const CGRect& frame) {
  auto footer = std::make_shared<CustomFooterView>(frame);
  footer->commonInit();
  return footer;
}

void CustomFooterView::commonInit() {
  const auto& text = label();
  addSubview(text);
  text->setTranslatesAutoresizingMaskIntoConstraints(false);
  const NSLayoutConstraint::Views views{{"_label", text}};
  for (const char* format : {"V:|[_label]|", "H:|[_label]|"}) {
    addConstraints(NSLayoutConstraint::constraintsWithVisualFormat_options_metrics_views(format, 0, {}, views));
  }
  setContent(kDefaultContent);
}

void CustomFooterView::setContent(const std::string& content) {
  content_ = content;
  label()->setText(content_);
}

const std::shared_ptr<UILabel>& CustomFooterView::label() {
  if (!label_) {
    label_ = std::make_shared<UILabel>();
    label_->setTextAlignment(NSTextAlignment::Center);
    label_->setTextColor(UIColor::lightGrayColor());
    label_->setFont(UIFont::systemFontOfSize(16));
  }
  return label_;
}
