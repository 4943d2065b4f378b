/*
 * Shows a work's photos over the key window, one zoomable page per address, paged horizontally.
 * setup reads the addresses and placeholders from the delegate and builds the pages. The current
 * photo is then animated from the rect to its fitted frame, and only after that does the browser
 * itself join the window. A process-wide flag admits one browser at a time. Dismissal clears the
 * flag and drops the scroll views and the delegate. Each page holds its photo as its first subview
 * and its spinner as its second. Uncached photos load asynchronously, and pageDidLoad stops the
 * spinner and enables zoom.
 */
#include "app/frame/views/BrowserView.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "app/frame/views/BrowserDelegate.h"
#include "platform/foundation/Log.h"
#include "platform/image/ImageCache.h"
#include "platform/ui/UIActivityIndicatorView.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIPageControl.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

namespace {

// Set while a browser is opening or open, so that a second opening is dropped.
std::atomic<bool>& showingFlag() {
  static std::atomic<bool> showing{false};
  return showing;
}

// Shared by all browsers and not reset on dismissal; only resetForTesting puts it back to 0.
std::atomic<NSInteger>& lastSettled() {
  static std::atomic<NSInteger> page{0};
  return page;
}

std::shared_ptr<UIWindow> keyWindow() { return UIApplication::sharedApplication().keyWindow(); }

// The key window's frame (the screen's while there is none).
CGRect windowFrame() {
  const auto window = keyWindow();
  return window ? window->frame() : UIScreen::mainScreen().bounds();
}

CGPoint windowCentre() {
  const CGRect frame = windowFrame();
  return CGPointMake(CGRectGetMidX(frame), CGRectGetMidY(frame));
}

// The picture the image cache holds for the address (memory, then disk).
std::shared_ptr<UIImage> cachedImage(const std::string& url) {
  // Returns null when there is no cache, or when the address is in neither memory nor disk.
  const auto& cache = UIImageView::imageManager()->imageCache();
  if (!cache) return nullptr;
  if (auto image = cache->imageFromMemoryCacheForKey(url)) return image;
  return cache->imageFromDiskCacheForKey(url);
}

}  // namespace

bool BrowserView::isShowing() { return showingFlag(); }

NSInteger BrowserView::lastSettledPage() { return lastSettled(); }

void BrowserView::resetForTesting() {
  showingFlag() = false;
  lastSettled() = 0;
}

std::shared_ptr<BrowserView> BrowserView::self() { return std::static_pointer_cast<BrowserView>(shared_from_this()); }

std::shared_ptr<UIScrollView> BrowserView::mainScrollView() {
  if (!mainScrollView_) {
    const CGRect window = windowFrame();
    // Each page step is the window width plus kPageGap, so page n starts at n × (width +
    // kPageGap). A content height of 1 prevents vertical scrolling.
    const CGFloat step = window.size.width + kPageGap;
    mainScrollView_ = UIScrollView::initWithFrame(CGRectMake(0, 0, step, window.size.height));
    mainScrollView_->setBackgroundColor(UIColor::blackColor());
    mainScrollView_->setShowsHorizontalScrollIndicator(false);
    mainScrollView_->setShowsVerticalScrollIndicator(false);
    mainScrollView_->setDecelerationRate(UIScrollViewDecelerationRateFast);
    mainScrollView_->setPagingEnabled(true);
    mainScrollView_->setClipsToBounds(true);
    mainScrollView_->setDelegate(self());
    mainScrollView_->setContentSize(CGSizeMake(step * static_cast<CGFloat>(urls_.size()), 1));
    // The tag lets viewForZoomingInScrollView tell the paging view from the pages, so only pages
    // zoom.
    mainScrollView_->setTag(kPagingViewTag);
  }
  return mainScrollView_;
}

std::shared_ptr<UIPageControl> BrowserView::pageControl() {
  if (!pageControl_) {
    const CGRect window = windowFrame();
    pageControl_ = std::make_shared<UIPageControl>(CGRectMake(0, 0, 40, 40));
    // Centred horizontally, 20 points above the bottom edge of the window.
    pageControl_->setCenter(CGPointMake(CGRectGetMidX(window), window.size.height - 20));
    pageControl_->setNumberOfPages(static_cast<NSInteger>(urls_.size()));
    pageControl_->setCurrentPage(0);
    pageControl_->setDefersCurrentPageDisplay(true);
    pageControl_->setHidesForSinglePage(true);
    pageControl_->setBackgroundColor(UIColor::clearColor());
  }
  return pageControl_;
}

// ---- Opening

void BrowserView::showBrowserStartFromRect_Image(const CGRect& rect, const std::shared_ptr<UIImage>& image) {
  // exchange sets the flag and reports whether it was already set, so two openings can never both
  // pass.
  if (showingFlag().exchange(true)) {
    LOG_INFO("photo browser already showing: this opening is dropped");
    return;
  }
  const auto window = keyWindow();
  // setup runs before the checks so that urls_ has been filled from the delegate. Each early
  // return clears the flag again.
  setup();
  if (!window || urls_.empty()) {
    // Nothing to show it on, or nothing to show.
    LOG_WARN("photo browser not opened: {}", window ? "no photo addresses" : "no key window");
    showingFlag() = false;
    return;
  }

  // The black backdrop and the loose growing photo sit on the window during the animation; the
  // browser itself is added only when it ends.
  const auto backdrop = UIView::initWithFrame(frame());
  backdrop->setBackgroundColor(UIColor::blackColor());
  const auto growing = std::make_shared<UIImageView>();
  // An all-zero rect means there is no source, so the photo grows from a zero-size point at the
  // centre, which setup made the window's centre.
  const bool fromRect = rect.origin.x != 0 || rect.origin.y != 0 || rect.size.width != 0 || rect.size.height != 0;
  growing->setFrame(fromRect ? rect : CGRectMake(center().x, center().y, 0, 0));
  // The cached full photo is preferred over the thumbnail's image. setup has clamped currentPage_,
  // so the index is in range.
  const auto cached = cachedImage(urls_[static_cast<std::size_t>(currentPage_)]);
  growing->setImage(cached ? cached : image);

  window->addSubview(backdrop);
  window->addSubview(growing);
  UIApplication::sharedApplication().setStatusBarHidden_withAnimation(true, UIStatusBarAnimation::None);

  // The animation's completion keeps the browser until the window takes it.
  auto keep = self();
  // The animation fits the loose photo exactly as its page will show it, so the swap in
  // finishOpening does not jump.
  UIView::animateWithDuration_animations_completion(
      kAnimationDuration, [this, growing] { setFrameForImageView(*growing); },
      [keep, backdrop, growing](bool finished) { keep->finishOpening(backdrop, growing, finished); });
}

// Replaces the loose photo and backdrop with the real browser. If the animation was interrupted or
// the window is gone, the browser stays off-screen and the status bar and flag are restored.
void BrowserView::finishOpening(const std::shared_ptr<UIView>& backdrop, const std::shared_ptr<UIImageView>& growing,
                                bool finished) {
  const auto window = keyWindow();
  if (finished && window) window->addSubview(shared_from_this());
  growing->removeFromSuperview();
  backdrop->removeFromSuperview();
  if (!finished || !window) {
    // The growing photo was taken away (its window went): never leave the
    // process unable to open another browser.
    LOG_WARN("photo browser opening cut short");
    UIApplication::sharedApplication().setStatusBarHidden_withAnimation(false, UIStatusBarAnimation::None);
    showingFlag() = false;
  }
}

void BrowserView::setup() {
  // The weak delegate must be a view controller that also adopts BrowserDelegate. Otherwise the
  // lists are left as they were, which is empty for a new browser, and the opening stops.
  if (const auto controller = broswerDelegate()) {
    if (const auto delegate = std::dynamic_pointer_cast<BrowserDelegate>(controller)) {
      urls_ = delegate->photoURLArrayForBrowser(*this);
      placeholders_ = delegate->placeholderImageForBrowser(*this);
    }
  }
  // Callers keep the page inside the photos; a stray one opens the nearest.
  currentPage_ = urls_.empty() ? 0 : std::clamp<NSInteger>(currentPage_, 0, static_cast<NSInteger>(urls_.size()) - 1);
  setFrame(windowFrame());
  setBackgroundColor(UIColor::clearColor());
  setAlpha(1.0);
  if (urls_.empty()) return;
  addSubview(mainScrollView());
  addSubview(pageControl());
  createPages();
  // Moves to the start page without animation before anything is shown.
  setCurrentPage_Animated(currentPage_, false);
}

// Builds the pages in address order. pageAt, photoAt and pageDidLoad depend on the photo being
// first and the spinner second.
void BrowserView::createPages() {
  const CGRect window = windowFrame();
  // Each page is marked as loading until its photo is known; cached pages clear the mark at once.
  downloading_.assign(urls_.size(), true);
  for (std::size_t i = 0; i < urls_.size(); ++i) {
    const auto photo = std::make_shared<UIImageView>();
    const auto page = UIScrollView::initWithFrame(window);
    const auto placeholder = i < placeholders_.size() ? placeholders_[i] : nullptr;
    const auto cached = cachedImage(urls_[i]);
    // An uncached photo shows its placeholder until its load (started once
    // the page is in place, so an answer at once finds it) comes back.
    photo->setImage(cached ? cached : placeholder);
    if (cached) downloading_[i] = false;
    setFrameForImageView(*photo);
    page->addSubview(photo);

    const auto spinner = UIActivityIndicatorView::initWithActivityIndicatorStyle(UIActivityIndicatorViewStyle::WhiteLarge);
    spinner->setFrame(CGRectMake(0, 0, 40, 40));
    spinner->setCenter(CGPointMake(window.size.width / 2, window.size.height / 2));
    page->addSubview(spinner);

    // The gesture handlers capture the browser weakly, so the pages do not keep it alive through
    // them.
    const std::weak_ptr<BrowserView> weak = self();
    const auto doubleTap = UITapGestureRecognizer::initWithTarget_action(
        self(), "handleDoubleTap:", [weak](UIGestureRecognizer& recognizer) {
          if (const auto browser = weak.lock()) browser->handleDoubleTap(recognizer);
        });
    doubleTap->setNumberOfTapsRequired(2);
    const auto singleTap = UITapGestureRecognizer::initWithTarget_action(
        self(), "handleSingleTap:", [weak](UIGestureRecognizer& recognizer) {
          if (const auto browser = weak.lock()) browser->handleSingleTap(recognizer);
        });
    singleTap->setNumberOfTapsRequired(1);
    // The single tap waits for the double tap to fail, so a double tap zooms instead of closing
    // the browser.
    singleTap->requireGestureRecognizerToFail(doubleTap);
    page->addGestureRecognizer(doubleTap);
    page->addGestureRecognizer(singleTap);

    page->setBackgroundColor(UIColor::clearColor());
    page->setShowsHorizontalScrollIndicator(false);
    page->setShowsVerticalScrollIndicator(false);
    page->setDelegate(self());
    page->setMinimumZoomScale(1.0);
    // An uncached page cannot zoom until its load succeeds in pageDidLoad.
    page->setMaximumZoomScale(cached ? kMaximumZoom : 1.0);
    if (!cached) spinner->startAnimating();
    page->setZoomScale(1.0);
    loadScrollViewWithPage(page);
    // The content size matches the fitted photo, so a photo taller than the window scrolls within
    // its page.
    page->setContentSize(photo->frame().size);
    if (!cached) {
      photo->setImageWithURL_placeholderImage_completed(
          urls_[i], placeholder,
          [weak = std::weak_ptr<BrowserView>(self()), i](std::shared_ptr<UIImage> image, const NSError* error,
                                                         ImageCacheType, const std::string&) {
            // The captured index sends the answer to its own page even after the user has paged
            // away.
            if (const auto browser = weak.lock()) browser->pageDidLoad(i, image, error != nullptr);
          });
    }
  }
}

void BrowserView::loadScrollViewWithPage(const std::shared_ptr<UIScrollView>& page) {
  const CGRect window = windowFrame();
  const auto paging = mainScrollView();
  // The x position comes from the number of pages already added: the fourth page goes at 3 ×
  // (width + kPageGap).
  const CGFloat x = static_cast<CGFloat>(paging->subviews().size()) * (window.size.width + kPageGap);
  page->setFrame(CGRectMake(x, 0, window.size.width, window.size.height));
  paging->addSubview(page);
}

void BrowserView::pageDidLoad(std::size_t index, const std::shared_ptr<UIImage>& image, bool failed) {
  // Cleared on failure too, so double taps are no longer ignored. A failed page still cannot zoom
  // because its maximum stays at 1.
  if (index < downloading_.size()) downloading_[index] = false;
  const auto page = pageAt(static_cast<NSInteger>(index));
  if (!page) return;
  // The spinner is the second subview, as createPages adds it.
  if (page->subviews().size() >= 2) {
    if (const auto spinner = std::dynamic_pointer_cast<UIActivityIndicatorView>(page->subviews()[1])) {
      spinner->stopAnimating();
    }
  }
  // A failed photo keeps its placeholder and cannot zoom.
  if (!image || failed) return;
  const auto photo = photoAt(static_cast<NSInteger>(index));
  if (!photo) return;
  // Refits to the loaded photo's proportions. For example, 750 x 1000 on a 375-point window
  // becomes 375 x 500.
  UIView::animateWithDuration_animations(kAnimationDuration, [this, photo] { setFrameForImageView(*photo); });
  page->setMaximumZoomScale(kMaximumZoom);
  page->setContentSize(photo->frame().size);
}

// ---- Paging and fitting

std::shared_ptr<UIScrollView> BrowserView::pageAt(NSInteger index) const {
  // Returns null for an index out of range, and after dismissal has dropped the paging view.
  if (!mainScrollView_ || index < 0 || static_cast<std::size_t>(index) >= mainScrollView_->subviews().size()) {
    return nullptr;
  }
  return std::dynamic_pointer_cast<UIScrollView>(mainScrollView_->subviews()[static_cast<std::size_t>(index)]);
}

std::shared_ptr<UIImageView> BrowserView::photoAt(NSInteger index) const {
  const auto page = pageAt(index);
  if (!page || page->subviews().empty()) return nullptr;
  return std::dynamic_pointer_cast<UIImageView>(page->subviews().front());
}

NSInteger BrowserView::getCurrentPage() const {
  if (!mainScrollView_) return 0;
  const CGFloat step = mainScrollView_->frame().size.width;
  if (step <= 0) return 0;
  // Rounds the offset to the nearest page. With a 400-point step, an offset of 190 gives
  // floor(-10/400)+1 = 0 and an offset of 210 gives floor(10/400)+1 = 1.
  return static_cast<NSInteger>(std::floor((mainScrollView_->contentOffset().x - step / 2) / step)) + 1;
}

void BrowserView::setCurrentPage_Animated(NSInteger page, bool animated) {
  // With no photos only page 0 is allowed.
  const NSInteger last = std::max<NSInteger>(static_cast<NSInteger>(urls_.size()) - 1, 0);
  page = std::clamp<NSInteger>(page, 0, last);
  const CGRect window = windowFrame();
  const CGFloat step = window.size.width + kPageGap;
  mainScrollView()->scrollRectToVisible_animated(
      CGRectMake(static_cast<CGFloat>(page) * step, 0, step, window.size.height), animated);
}

void BrowserView::setFrameForImageView(UIImageView& imageView) const {
  const CGRect window = windowFrame();
  const CGFloat width = window.size.width;
  const auto image = imageView.image();
  const CGSize size = image ? image->size() : CGSizeZero;
  // Fits the photo to the window width, keeping its aspect ratio. A view without an image, or with
  // a zero-width image, gets a zero rect at the window centre.
  const CGRect fitted = size.width == 0 ? CGRectZero : CGRectMake(0, 0, width, size.height * width / size.width);
  imageView.setFrame(fitted);
  imageView.setCenter(windowCentre());
  // Taller than the window: from the top, scrolling inside its page.
  if (fitted.size.height > window.size.height) imageView.setFrame(fitted);
}

// Returns the view's bounds divided by the scale, centred on the point. Scale 2 on a 375 x 667
// page gives 187.5 x 333.5 around the tap.
CGRect BrowserView::zoomRectForScale_inView_withCenter(double scale, const UIView& view, CGPoint center) const {
  const CGSize size = view.bounds().size;
  const CGFloat width = size.width / scale;
  const CGFloat height = size.height / scale;
  return CGRectMake(center.x - width / 2, center.y - height / 2, width, height);
}

// ---- Gestures

void BrowserView::handleDoubleTap(UIGestureRecognizer& recognizer) {
  // Ignored while the current page is still marked as loading. A negative page, from an offset
  // left of zero, counts as page 0.
  if (isDownloading(static_cast<std::size_t>(std::max<NSInteger>(getCurrentPage(), 0)))) return;
  const auto page = std::dynamic_pointer_cast<UIScrollView>(recognizer.view());
  if (!page) return;
  // Toggles between 1 and kMaximumZoom around the tapped point.
  const double scale = page->zoomScale() == 1.0 ? kMaximumZoom : 1.0;
  page->zoomToRect_animated(zoomRectForScale_inView_withCenter(scale, *page, recognizer.locationInView(page)), true);
}

void BrowserView::handleSingleTap(UIGestureRecognizer& recognizer) {
  // Keeps the browser alive through dismissal, which releases the references that hold it.
  auto keep = self();
  if (const auto page = std::dynamic_pointer_cast<UIScrollView>(recognizer.view()); page && page->zoomScale() > 1.0) {
    page->zoomToRect_animated(zoomRectForScale_inView_withCenter(1.0, *page, recognizer.locationInView(page)), true);
  }
  // A zero rect closes the browser by fading it out.
  dismissBrowsrToRect(CGRectZero);
}

// ---- Closing

void BrowserView::dismissBrowsrToRect(const CGRect& rect) {
  // Already closing (or never opened).
  if (!mainScrollView_) return;
  auto keep = self();
  const NSInteger page = getCurrentPage();
  CGRect target = rect;
  // Shifts the target by the current page's offset in the paging view, then converts it into the
  // delegate's view when that view is loaded.
  target.origin.x += static_cast<CGFloat>(page) * mainScrollView_->frame().size.width;
  const auto controller = broswerDelegate();
  if (controller && controller->isViewLoaded()) target = mainScrollView_->convertRect_toView(target, controller->view());

  const auto photo = photoAt(page);
  if (photo) {
    photo->setContentMode(UIViewContentMode::ScaleAspectFill);
    photo->setClipsToBounds(true);
  }
  // A zero-size target fades the whole browser. Any other target shrinks the current photo into it
  // while the background clears.
  const bool fade = target.size.width == 0 && target.size.height == 0;
  const auto paging = mainScrollView_;
  UIView::animateWithDuration_animations_completion(
      kAnimationDuration,
      [this, fade, paging, photo, target] {
        if (fade) {
          setAlpha(0);
        } else {
          paging->setBackgroundColor(UIColor::blackColor().colorWithAlphaComponent(0));
          if (photo) photo->setFrame(target);
        }
      },
      [keep](bool) {
        // Dropping these makes a second dismissal return early and releases the pages and the
        // delegate.
        keep->removeFromSuperview();
        keep->mainScrollView_.reset();
        keep->pageControl_.reset();
        keep->delegate_.reset();
      });
  // Loads still pending are cancelled as soon as the close starts, not when the animation ends.
  for (const auto& pageView : paging->subviews()) {
    if (pageView->subviews().empty()) continue;
    if (const auto pagePhoto = std::dynamic_pointer_cast<UIImageView>(pageView->subviews().front())) {
      pagePhoto->cancelCurrentImageLoad();
    }
  }
  UIApplication::sharedApplication().setStatusBarHidden_withAnimation(false, UIStatusBarAnimation::None);
  // The flag clears at the start of the close, so a new browser may open while this one is still
  // fading.
  showingFlag() = false;
}

// ---- Scroll views

void BrowserView::scrollViewDidScroll(UIScrollView&) {
  // The dots follow every scroll; getCurrentPage rounds to the nearest page.
  if (pageControl_) pageControl_->setCurrentPage(getCurrentPage());
}

void BrowserView::scrollViewDidEndDecelerating(UIScrollView& scrollView) {
  const NSInteger page = getCurrentPage();
  // The neighbours are reset only when the settled page changes.
  if (page == lastSettled()) return;
  lastSettled() = page;
  const auto& views = scrollView.subviews();
  // The pages on either side go back to zoom 1 with a refitted photo, so paging back shows the
  // whole photo.
  for (const NSInteger neighbour : {page - 1, page + 1}) {
    if (neighbour < 0 || static_cast<std::size_t>(neighbour) >= views.size()) continue;
    const auto& view = views[static_cast<std::size_t>(neighbour)];
    if (const auto pageView = std::dynamic_pointer_cast<UIScrollView>(view)) pageView->setZoomScale_animated(1.0, false);
    if (view->subviews().empty()) continue;
    if (const auto photo = std::dynamic_pointer_cast<UIImageView>(view->subviews().front())) {
      setFrameForImageView(*photo);
    }
  }
}

// Keeps a zoomed photo at the window centre along each axis where it is smaller than its page, and
// at the content centre along each axis where it is larger.
void BrowserView::scrollViewDidZoom(UIScrollView& scrollView) {
  if (scrollView.subviews().empty()) return;
  const auto& photo = scrollView.subviews().front();
  const CGSize content = scrollView.contentSize();
  const CGSize pageSize = scrollView.bounds().size;
  const CGPoint centre = windowCentre();
  photo->setCenter(CGPointMake(content.width > pageSize.width ? content.width / 2 : centre.x,
                               content.height > pageSize.height ? content.height / 2 : centre.y));
}

std::shared_ptr<UIView> BrowserView::viewForZoomingInScrollView(UIScrollView& scrollView) {
  // Neither the paging view nor an empty page zooms; a page zooms its first subview, the photo.
  if (scrollView.tag() == kPagingViewTag || scrollView.subviews().empty()) return nullptr;
  return scrollView.subviews().front();
}

// Adds the shown page, counted from 1, and the photo count to the dump, for example photo=2/5.
void BrowserView::describeForDump(DumpLine& line) const {
  UIView::describeForDump(line);
  if (mainScrollView_) line.flags.push_back("photo=" + std::to_string(getCurrentPage() + 1) + "/" +
                                            std::to_string(urls_.size()));
}
