#pragma once
// A font as the views hold it: a family name, a point size and a weight.
// Its metrics follow the text-measurement model (TextMetrics.h): a line is
// 1.2 x the point size high, bold or not.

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
  CGFloat lineHeight() const;
  CGFloat ascender() const;
  // Negative, as the platform gives it: ascender - descender = lineHeight.
  CGFloat descender() const;

  bool operator==(const UIFont&) const = default;

  UIFont() = default;

 private:
  UIFont(std::string name, CGFloat size, bool bold) : name_(std::move(name)), size_(size), bold_(bold) {}

  std::string name_ = "System";
  CGFloat size_ = 17;
  bool bold_ = false;
};
