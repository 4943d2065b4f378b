#pragma once
// Paragraph attributes of attributed text: alignment, how lines break, and the
// space between lines and after a paragraph. A value: copy it, change the copy.

#include "platform/foundation/Geometry.h"
#include "platform/ui/UITypes.h"

struct NSParagraphStyle {
  NSTextAlignment alignment = NSTextAlignment::Natural;
  NSLineBreakMode lineBreakMode = NSLineBreakMode::ByWordWrapping;
  // Added between two lines of a paragraph.
  CGFloat lineSpacing = 0;
  // Added after each paragraph but the last.
  CGFloat paragraphSpacing = 0;

  static NSParagraphStyle defaultParagraphStyle() { return {}; }
  bool operator==(const NSParagraphStyle&) const = default;
};

// The platform has a mutable subclass; here the value is already mutable.
using NSMutableParagraphStyle = NSParagraphStyle;
