#include "platform/ui/UILabel.h"

UILabel::UILabel(const CGRect& frame) : UIView(frame) {
  setUserInteractionEnabled(false);
  setOpaque(false);
}

void UILabel::setText(const std::string& text) {
  text_ = text;
  setNeedsDisplay();
}

void UILabel::setFont(const UIFont& font) {
  font_ = font;
  setNeedsDisplay();
}

void UILabel::setTextColor(const UIColor& color) {
  textColor_ = color;
  setNeedsDisplay();
}

void UILabel::describeForDump(DumpLine& line) const {
  UIView::describeForDump(line);
  line.text = text_;
  if (!enabled_) line.flags.push_back("disabled");
}
