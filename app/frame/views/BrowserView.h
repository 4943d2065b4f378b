#pragma once
// The full-screen viewer of one work's photos. Opened over the key window
// (usually through a BrowserImageView), the photo grows from a rect (the
// zero rect: from the screen's centre) to full width over black in 0.35 s;
// the user pages horizontally (20 points of black between photos), zooms a
// photo up to 2x by pinching or double-tapping once it has loaded, and
// closes with a single tap (a fade-out). One browser shows at a time: an
// opening while another shows is dropped.
//
// View tree while open: the browser holds mainScrollView (tag -1) and the
// page dots; page i is subview i of mainScrollView, a scroll view whose
// subview 0 is the photo and subview 1 its spinner. Every page is built and
// every uncached photo starts loading when the browser opens; photos in the
// image cache show at once and zoom at once.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIScrollViewDelegate.h"
#include "platform/ui/UIView.h"

class BrowserDelegate;
class UIGestureRecognizer;
class UIImage;
class UIImageView;
class UIPageControl;
class UIViewController;

class BrowserView : public UIView, public UIScrollViewDelegate {
 public:
  static constexpr NSTimeInterval kAnimationDuration = 0.35;
  static constexpr CGFloat kPageGap = 20;
  static constexpr CGFloat kMaximumZoom = 2.0;
  static constexpr NSInteger kPagingViewTag = -1;

  static std::shared_ptr<BrowserView> init() { return std::make_shared<BrowserView>(); }
  BrowserView() = default;

  // A view controller adopting BrowserDelegate; held weakly.
  std::shared_ptr<UIViewController> broswerDelegate() const { return delegate_.lock(); }
  void setBroswerDelegate(const std::shared_ptr<UIViewController>& delegate) { delegate_ = delegate; }
  // The photo to open on; set before opening.
  NSInteger currentPage() const { return currentPage_; }
  void setCurrentPage(NSInteger page) { currentPage_ = page; }
  // Made on first use; released when the browser has closed.
  std::shared_ptr<UIPageControl> pageControl();
  std::shared_ptr<UIScrollView> mainScrollView();

  // ---- Opening and closing
  // `rect` is in the key window's coordinates; `image` shows while the
  // photo grows unless the current photo is in the cache.
  void showBrowserStartFromRect_Image(const CGRect& rect, const std::shared_ptr<UIImage>& image);
  // The zero rect fades the browser out; another rect (in mainScrollView's
  // coordinates of the current page) shrinks the photo into it.
  void dismissBrowsrToRect(const CGRect& rect);

  // ---- Building steps of the opening
  void setup();
  void createPages();
  void loadScrollViewWithPage(const std::shared_ptr<UIScrollView>& page);

  // ---- Paging and fitting
  void setCurrentPage_Animated(NSInteger page, bool animated);
  // The page whose middle is nearest the visible middle.
  NSInteger getCurrentPage() const;
  // Full window width at the photo's proportions, centred; a photo taller
  // than the window starts at its top.
  void setFrameForImageView(UIImageView& imageView) const;
  CGRect zoomRectForScale_inView_withCenter(double scale, const UIView& view, CGPoint center) const;

  // ---- Gestures of a page
  void handleSingleTap(UIGestureRecognizer& recognizer);
  void handleDoubleTap(UIGestureRecognizer& recognizer);

  // ---- Scroll views (the paging view and every page)
  void scrollViewDidScroll(UIScrollView& scrollView) override;
  void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;
  void scrollViewDidZoom(UIScrollView& scrollView) override;
  std::shared_ptr<UIView> viewForZoomingInScrollView(UIScrollView& scrollView) override;

  // What the delegate answered, and whether page i is still loading.
  const std::vector<std::string>& photoURLs() const { return urls_; }
  const std::vector<std::shared_ptr<UIImage>>& placeholders() const { return placeholders_; }
  bool isDownloading(std::size_t page) const { return page < downloading_.size() && downloading_[page]; }

  // Process-wide: whether a browser is opening or open, and the page the
  // paging last settled on.
  static bool isShowing();
  static NSInteger lastSettledPage();
  static void resetForTesting();

  void describeForDump(DumpLine& line) const override;

 private:
  std::shared_ptr<BrowserView> self();
  std::shared_ptr<UIScrollView> pageAt(NSInteger index) const;
  std::shared_ptr<UIImageView> photoAt(NSInteger index) const;
  void pageDidLoad(std::size_t index, const std::shared_ptr<UIImage>& image, bool failed);
  void finishOpening(const std::shared_ptr<UIView>& backdrop, const std::shared_ptr<UIImageView>& growing, bool finished);

  std::weak_ptr<UIViewController> delegate_;
  NSInteger currentPage_ = 0;
  std::shared_ptr<UIPageControl> pageControl_;
  std::shared_ptr<UIScrollView> mainScrollView_;
  std::vector<std::string> urls_;
  std::vector<std::shared_ptr<UIImage>> placeholders_;
  std::vector<bool> downloading_;
};
