#pragma once
// A text view that shows a placeholder text in its placeholder colour while
// its own text is empty (however the text became empty).

#include <string>

#include "platform/ui/UITextView.h"

class PlaceholderTextView : public UITextView {
 public:
  static std::shared_ptr<PlaceholderTextView> initWithFrame(const CGRect& frame) {
    return std::make_shared<PlaceholderTextView>(frame);
  }
  explicit PlaceholderTextView(const CGRect& frame = CGRectZero) : UITextView(frame) {}

  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(const std::string& text);
  const UIColor& placeholderColor() const { return placeholderColor_; }
  void setPlaceholderColor(const UIColor& color);
  bool isShowingPlaceholder() const { return !hasText() && !placeholder_.empty(); }

  void describeForDump(DumpLine& line) const override;

 private:
  std::string placeholder_;
  UIColor placeholderColor_ = UIColor::lightGrayColor();
};
