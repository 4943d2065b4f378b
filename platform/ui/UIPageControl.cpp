/*
 * Keeps a page count, a current page and the page the dots show. The setters clamp the current
 * page into range. A tracked touch that ends moves the page one step toward the half of the
 * control it lifts on. The dump line shows the displayed page counted from one.
 */
#include "platform/ui/UIPageControl.h"

#include <algorithm>

#include "platform/ui/UITouch.h"

UIPageControl::UIPageControl(const CGRect& frame) : UIControl(frame) {}

void UIPageControl::setNumberOfPages(NSInteger n) {
  // Negative counts become zero. The next line then pulls the current page into the new range:
  // with page 4 current, two pages clamp it to 1, and zero pages to 0.
  pages_ = std::max<NSInteger>(n, 0);
  setCurrentPage(current_);
  updateCurrentPageDisplay();
}

void UIPageControl::setCurrentPage(NSInteger page) {
  current_ = std::clamp<NSInteger>(page, 0, std::max<NSInteger>(pages_ - 1, 0));
  displayedPage_ = current_;
}

CGSize UIPageControl::sizeForNumberOfPages(NSInteger pages) const {
  return CGSizeMake(pages > 0 ? pages * 16.0 - 9.0 : 0, 37);
}

void UIPageControl::touchesEnded_withEvent(const UITouchSet& touches, UIEvent* event) {
  const bool wasTracking = isTracking();
  if (wasTracking && !touches.empty() && pages_ > 0) {
    const CGPoint p = touches.front()->locationInView(shared_from_this());
    // The side is judged by the control's middle, not the current dot. A left tap on page 0 clamps
    // to 0, equals current_, and sends no value-changed.
    const NSInteger page = std::clamp<NSInteger>(current_ + (p.x < bounds().size.width / 2 ? -1 : 1), 0, pages_ - 1);
    if (page != current_) {
      current_ = page;
      if (!defers_) displayedPage_ = page;
      // The base end-of-touch handling runs before value-changed is sent.
      UIControl::touchesEnded_withEvent(touches, event);
      sendActionsForControlEvents(UIControlEventValueChanged);
      return;
    }
  }
  UIControl::touchesEnded_withEvent(touches, event);
}

void UIPageControl::describeForDump(DumpLine& line) const {
  UIControl::describeForDump(line);
  line.flags.push_back("page=" + std::to_string(displayedPage_ + 1) + "/" + std::to_string(pages_));
}
