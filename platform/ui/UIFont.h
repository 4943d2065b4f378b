#pragma once
// A font as the views hold it: a family name, a point size and a weight.
// Measurement of text in a font is added by the text layer.

#include <string>

#include "platform/foundation/Geometry.h"

class UIFont {
 public:
  static UIFont systemFontOfSize(CGFloat size);
  static UIFont boldSystemFontOfSize(CGFloat size);
  // A named font; names ending in "-Bold" or "-Medium" read as bold.
  static UIFont fontWithName_size(const std::string& name, CGFloat size);

  const std::string& fontName() const { return name_; }
  CGFloat pointSize() const { return size_; }
  bool isBold() const { return bold_; }
  UIFont fontWithSize(CGFloat size) const;

  bool operator==(const UIFont&) const = default;

  UIFont() = default;

 private:
  UIFont(std::string name, CGFloat size, bool bold) : name_(std::move(name)), size_(size), bold_(bold) {}

  std::string name_ = "System";
  CGFloat size_ = 17;
  bool bold_ = false;
};
