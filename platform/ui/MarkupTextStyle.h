#pragma once
// A named style of a MarkupTextView: how the text inside <name>...</name>
// shows. Alignment always applies; font and colour only when set (else the
// view's default style's).

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/UIColor.h"
#include "platform/ui/UIFont.h"
#include "platform/ui/UITypes.h"

class MarkupTextStyle {
 public:
  static std::shared_ptr<MarkupTextStyle> styleWithName(const std::string& name) {
    return std::make_shared<MarkupTextStyle>(name);
  }
  explicit MarkupTextStyle(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  NSTextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(NSTextAlignment alignment) { alignment_ = alignment; }
  std::optional<UIFont> font() const { return font_; }
  void setFont(std::optional<UIFont> font) { font_ = std::move(font); }
  std::optional<UIColor> color() const { return color_; }
  void setColor(std::optional<UIColor> color) { color_ = color; }

 private:
  std::string name_;
  NSTextAlignment alignment_ = NSTextAlignment::Left;
  std::optional<UIFont> font_;
  std::optional<UIColor> color_;
};
