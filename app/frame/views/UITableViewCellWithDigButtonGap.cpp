/*
 * Turns the action row into a three-way switch. The factory builds the row as its parent does,
 * tags comment, like and dig 0, 1 and 2, and routes each tap through buttonClicked. buttonClicked
 * copies the tag into digStatus and asks for a redraw, and drawRect then places the notch from
 * digStatus.
 */
#include "app/frame/views/UITableViewCellWithDigButtonGap.h"

#include "app/frame/views/DigButton.h"
#include "platform/image/CGContext.h"
#include "platform/image/UIGraphics.h"
#include "platform/image/UIImage.h"

std::shared_ptr<UITableViewCellWithDigButtonGap> UITableViewCellWithDigButtonGap::initWithStyle_reuseIdentifier(
    UITableViewCellStyle style, const std::string& reuseIdentifier) {
  auto cell = std::make_shared<UITableViewCellWithDigButtonGap>(style, reuseIdentifier);
  cell->commonInit();
  cell->setBackgroundColor(UIColor::clearColor());
  cell->commentButton()->setTag(0);
  cell->iLikeButton()->setTag(1);
  cell->digButton()->setTag(2);
  cell->digButton()->setImage_forState(UIImage::imageNamed("dig"), UIControlStateSelected);
  // Comment starts selected, matching digStatus_'s starting value of 0.
  cell->commentButton()->setSelected(true);
  cell->digButton()->setSelected(false);
  cell->iLikeButton()->setSelected(false);
  const std::weak_ptr<UITableViewCellWithDigButtonGap> weak = cell;
  for (const auto& button : {cell->commentButton(), cell->digButton(), cell->iLikeButton()}) {
    button->addTarget_action_forControlEvents(cell, "buttonClicked:", UIControlEventTouchUpInside,
                                              [weak](UIControl& sender) {
                                                if (const auto self = weak.lock()) self->buttonClicked(sender);
                                              });
  }
  return cell;
}

void UITableViewCellWithDigButtonGap::buttonClicked(UIControl& button) {
  digStatus_ = button.tag();
  setNeedsDisplay();
}

void UITableViewCellWithDigButtonGap::getDigStatus_range(NSInteger*, NSRange*) {
  // Checked in this order, so comment wins if more than one is selected. This only sets digStatus
  // and does not redraw.
  if (commentButton()->isSelected()) {
    digStatus_ = 0;
  } else if (iLikeButton()->isSelected()) {
    digStatus_ = 1;
  } else if (digButton()->isSelected()) {
    digStatus_ = 2;
  } else {
    digStatus_ = 3;
  }
}

void UITableViewCellWithDigButtonGap::drawRect(const CGRect& rect) {
  const CGContextRef context = UIGraphicsGetCurrentContext();
  const CGFloat w = rect.size.width;
  const CGFloat h = rect.size.height;
  CGContextSetLineCap(context, kCGLineCapSquare);
  CGContextSetLineWidth(context, 1);
  CGContextSetStrokeColorWithColor(context, UIColor::colorWithRed_green_blue_alpha(0.75, 0.75, 0.75, 1));
  CGContextBeginPath(context);
  CGContextMoveToPoint(context, 0, h);
  if (digStatus_ >= 0 && digStatus_ <= 2) {
    // The centre of the marked third: a width of 375 and digStatus 1 give x = 125 × 1.5 = 187.5.
    // The notch then runs from 180.5 up to 8 points above the base and back down at 194.5. Status
    // 3, or any value outside 0 to 2, draws the line straight.
    const CGFloat x = w / 3 * (static_cast<CGFloat>(digStatus_) + 0.5);
    CGContextAddLineToPoint(context, x - 7, h);
    CGContextAddLineToPoint(context, x, h - 8);
    CGContextAddLineToPoint(context, x + 7, h);
  }
  CGContextAddLineToPoint(context, w, h);
  CGContextStrokePath(context);
}
