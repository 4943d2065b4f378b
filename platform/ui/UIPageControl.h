#pragma once
// A row of page dots. A tap left of the current dot goes one page back, right
// of it one page on, and sends value-changed; with deferred display the dots
// keep showing the old page until updateCurrentPageDisplay.

#include <optional>

#include "platform/ui/UIControl.h"

class UIPageControl : public UIControl {
 public:
  explicit UIPageControl(const CGRect& frame = CGRectZero);

  NSInteger numberOfPages() const { return pages_; }
  void setNumberOfPages(NSInteger n);
  NSInteger currentPage() const { return current_; }
  void setCurrentPage(NSInteger page);
  bool hidesForSinglePage() const { return hidesForSingle_; }
  void setHidesForSinglePage(bool on) { hidesForSingle_ = on; }
  bool defersCurrentPageDisplay() const { return defers_; }
  void setDefersCurrentPageDisplay(bool on) { defers_ = on; }
  void updateCurrentPageDisplay() { displayedPage_ = current_; }
  // The page the dots show.
  NSInteger displayedPage() const { return displayedPage_; }
  std::optional<UIColor> pageIndicatorTintColor() const { return dotColor_; }
  void setPageIndicatorTintColor(std::optional<UIColor> c) { dotColor_ = c; }
  std::optional<UIColor> currentPageIndicatorTintColor() const { return currentDotColor_; }
  void setCurrentPageIndicatorTintColor(std::optional<UIColor> c) { currentDotColor_ = c; }
  // Dots are 7 points with 9 between them.
  CGSize sizeForNumberOfPages(NSInteger pages) const;

  void touchesEnded_withEvent(const UITouchSet& touches, UIEvent* event) override;
  bool showsContent() const override { return !(hidesForSingle_ && pages_ <= 1); }
  bool takesTouches() const override { return showsContent() && UIControl::takesTouches(); }
  void describeForDump(DumpLine& line) const override;

 private:
  NSInteger pages_ = 0;
  NSInteger current_ = 0;
  NSInteger displayedPage_ = 0;
  bool hidesForSingle_ = false;
  bool defers_ = false;
  std::optional<UIColor> dotColor_;
  std::optional<UIColor> currentDotColor_;
};
