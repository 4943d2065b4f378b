/*
 * A table cell that can draw a dotted bottom line. setDottedSeparator stores the flag and asks for
 * a redraw, and drawRect paints only while the flag is on. The code factory sets nothing up, and
 * rows from a layout file are switched off again in awakeFromNib.
 */
#include "app/frame/views/UITableViewCellWithDottedSeparator.h"

#include <mutex>

#include "platform/image/CGContext.h"
#include "platform/image/UIGraphics.h"
#include "platform/ui/LayoutClassRegistry.h"

std::shared_ptr<UITableViewCellWithDottedSeparator> UITableViewCellWithDottedSeparator::initWithStyle_reuseIdentifier(
    UITableViewCellStyle style, const std::string& reuseIdentifier) {
  return std::make_shared<UITableViewCellWithDottedSeparator>(style, reuseIdentifier);
}

void UITableViewCellWithDottedSeparator::setDottedSeparator(bool on) {
  isDottedSeparator_ = on;
  setNeedsDisplay();
}

void UITableViewCellWithDottedSeparator::awakeFromNib() {
  UITableViewCell::awakeFromNib();
  isDottedSeparator_ = false;
}

void UITableViewCellWithDottedSeparator::drawRect(const CGRect& rect) {
  if (!isDottedSeparator_) return;
  const CGContextRef context = UIGraphicsGetCurrentContext();
  // One point drawn, then five left blank, repeating from the left edge.
  const CGFloat dashes[] = {1, 5};
  CGContextSetLineCap(context, kCGLineCapSquare);
  CGContextSetLineWidth(context, 1);
  CGContextSetLineDash(context, 0, dashes, 2);
  CGContextSetStrokeColorWithColor(context, UIColor::colorWithRed_green_blue_alpha(0.5, 0.5, 0.5, 1));
  CGContextBeginPath(context);
  CGContextMoveToPoint(context, 0, rect.size.height);
  CGContextAddLineToPoint(context, rect.size.width, rect.size.height);
  CGContextStrokePath(context);
}

void UITableViewCellWithDottedSeparator::registerLayoutClass() {
  static std::once_flag once;
  // Registered under its own name as a kind of UITableViewCell, with no outlets, and only once
  // however often this is called.
  std::call_once(once, [] {
    LayoutClassRegistry::registerClass<UITableViewCellWithDottedSeparator>("UITableViewCellWithDottedSeparator",
                                                                            "UITableViewCell");
  });
}
