/*
 * Draws the header's one custom graphic: a dotted grey line across the bottom edge of the drawn
 * rect, below the field and segment the page adds as subviews.
 */
#include "app/people/SearchHeader.h"

#include "platform/image/CGContext.h"
#include "platform/image/UIGraphics.h"
#include "platform/ui/UISegmentedControl.h"
#include "platform/ui/UITextField.h"

std::shared_ptr<SearchHeader> SearchHeader::initWithFrame(const CGRect& frame) {
  return std::make_shared<SearchHeader>(frame);
}

void SearchHeader::drawRect(const CGRect& rect) {
  const CGContextRef context = UIGraphicsGetCurrentContext();
  // Dash pattern is 1 on, 5 off; the square cap lengthens each dash by half a point at both ends.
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
