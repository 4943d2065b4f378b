#pragma once
// A label's state: text, font, colours, alignment, lines. It takes no touches
// unless switched on. Measurement and attributed text come with the text layer.

#include <optional>
#include <string>

#include "platform/ui/UIFont.h"
#include "platform/ui/UIView.h"

class UILabel : public UIView {
 public:
  static std::shared_ptr<UILabel> initWithFrame(const CGRect& frame) { return std::make_shared<UILabel>(frame); }
  explicit UILabel(const CGRect& frame = CGRectZero);

  const std::string& text() const { return text_; }
  virtual void setText(const std::string& text);
  const UIFont& font() const { return font_; }
  void setFont(const UIFont& font);
  const UIColor& textColor() const { return textColor_; }
  void setTextColor(const UIColor& color);
  std::optional<UIColor> highlightedTextColor() const { return highlightedTextColor_; }
  void setHighlightedTextColor(std::optional<UIColor> color) { highlightedTextColor_ = color; }
  NSTextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(NSTextAlignment a) { alignment_ = a; }
  NSInteger numberOfLines() const { return lines_; }
  void setNumberOfLines(NSInteger n) { lines_ = n; }
  NSLineBreakMode lineBreakMode() const { return lineBreak_; }
  void setLineBreakMode(NSLineBreakMode mode) { lineBreak_ = mode; }
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool on) { highlighted_ = on; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool on) { enabled_ = on; }
  bool adjustsFontSizeToFitWidth() const { return adjustsFont_; }
  void setAdjustsFontSizeToFitWidth(bool on) { adjustsFont_ = on; }
  CGFloat minimumScaleFactor() const { return minimumScale_; }
  void setMinimumScaleFactor(CGFloat f) { minimumScale_ = f; }

  void describeForDump(DumpLine& line) const override;

 private:
  std::string text_;
  UIFont font_ = UIFont::systemFontOfSize(17);
  UIColor textColor_ = UIColor::blackColor();
  std::optional<UIColor> highlightedTextColor_;
  NSTextAlignment alignment_ = NSTextAlignment::Left;
  NSInteger lines_ = 1;
  NSLineBreakMode lineBreak_ = NSLineBreakMode::ByTruncatingTail;
  bool highlighted_ = false;
  bool enabled_ = true;
  bool adjustsFont_ = false;
  CGFloat minimumScale_ = 0;
};
