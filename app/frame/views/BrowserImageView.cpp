/*
 * Opens a photo browser for the thumbnail. It copies the delegate, start page and tag into a new
 * BrowserView, which then asks that delegate for the photos and grows from the given rect.
 */
#include "app/frame/views/BrowserImageView.h"

#include "app/frame/views/BrowserView.h"
#include "platform/ui/UIViewController.h"

void BrowserImageView::showBrowserFromRect(const CGRect& rect) { showBrowserFromRect_showingImage(rect, image()); }

void BrowserImageView::showBrowserFromRect_showingImage(const CGRect& rect, const std::shared_ptr<UIImage>& image) {
  const auto delegate = broswerDelegate();
  if (!delegate) return;
  const auto browser = BrowserView::init();
  browser->setBroswerDelegate(delegate);
  browser->setCurrentPage(currentPage_);
  browser->setTag(browserTag_);
  browser->showBrowserStartFromRect_Image(rect, image);
}
