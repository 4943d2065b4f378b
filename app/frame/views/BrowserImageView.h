#pragma once
// A work's thumbnail that opens the photo browser. It adds no gesture of its
// own: its owner calls showBrowserFromRect when the thumbnail is tapped,
// having set the delegate (a view controller adopting BrowserDelegate), the
// photo to open on and the tag that tells the delegate which work is meant.
//
//   thumb->setBroswerDelegate(self);
//   thumb->setBrowserTag(row);
//   thumb->setCurrentPage(photoIndex);
//   thumb->showBrowserFromRect(CGRectZero);   // grows from the screen's centre

#include <memory>

#include "platform/ui/UIImageView.h"

class UIViewController;

class BrowserImageView : public UIImageView {
 public:
  static std::shared_ptr<BrowserImageView> initWithFrame(const CGRect& frame) {
    return std::make_shared<BrowserImageView>(frame);
  }
  explicit BrowserImageView(const CGRect& frame = CGRectZero) : UIImageView(frame) {}

  std::shared_ptr<UIViewController> broswerDelegate() const { return delegate_.lock(); }
  void setBroswerDelegate(const std::shared_ptr<UIViewController>& delegate) { delegate_ = delegate; }
  NSInteger currentPage() const { return currentPage_; }
  void setCurrentPage(NSInteger page) { currentPage_ = page; }
  NSInteger browserTag() const { return browserTag_; }
  void setBrowserTag(NSInteger tag) { browserTag_ = tag; }

  // Opens a browser from the rect (key window coordinates) with this view's
  // image growing; nothing without a delegate.
  void showBrowserFromRect(const CGRect& rect);
  void showBrowserFromRect_showingImage(const CGRect& rect, const std::shared_ptr<UIImage>& image);

 private:
  std::weak_ptr<UIViewController> delegate_;
  NSInteger currentPage_ = 0;
  NSInteger browserTag_ = 0;
};
