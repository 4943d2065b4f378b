// The photo browser: it grows open from a thumbnail, pages through a work's
// photos as they load, zooms loaded photos, fades out on a tap, and only one
// shows at a time.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/frame/views/BrowserDelegate.h"
#include "app/frame/views/BrowserImageView.h"
#include "app/frame/views/BrowserView.h"
#include "app/frame/views/ImageCollectionViewCell.h"
#include "platform/image/ImageCache.h"
#include "platform/image/ImageDecoders.h"
#include "platform/image/ImageDownloader.h"
#include "platform/image/ImageManager.h"
#include "platform/image/ImageRepresentation.h"
#include "platform/image/UIImage.h"
#include "platform/foundation/Error.h"
#include "platform/ui/CABasicAnimation.h"
#include "platform/ui/Finger.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/UIActivityIndicatorView.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIPageControl.h"
#include "tests/app/frame/views/ViewsTestSupport.h"
#include "tests/platform/foundation/TempFolder.h"

namespace {

// Makes a solid picture of the given size, 4 bytes per pixel with every byte 0x80, so a 64 by 48
// picture takes 12288 bytes.
std::shared_ptr<UIImage> picture(std::size_t width, std::size_t height) {
  return UIImage::imageWithPixels(width, height, CGPixelFormat::RGBA8Premultiplied, Bytes(width * height * 4, 0x80));
}

// Encodes such a picture as PNG, so an answered request carries data that the built-in decoders
// turn back into an image of that size.
Bytes pngOf(std::size_t width, std::size_t height) { return UIImagePNGRepresentation(picture(width, height)); }

// The URL for photo i is the request address and, as the cache tests show, also the cache key for
// that photo.
std::string photo(int i) { return "https://img.zavo.example/works/" + std::to_string(i) + ".jpg!w720.webp"; }

// Holds each picture request until the test answers it.
class HeldTransport {
 public:
  // Gives the downloader a transport that records each request with its completion and answers
  // nothing, so every load waits until the test calls answer or fail.
  ImageDownloader::Transport function() {
    return [this](const std::string& url, const HTTPHeaderFields&, ImageDownloader::Completion done) {
      held_.emplace_back(url, std::move(done));
    };
  }
  void answer(const std::string& url, const Bytes& bytes) { take(url)(bytes, std::nullopt); }
  void fail(const std::string& url) { take(url)(std::nullopt, NSError{NSURLErrorDomain, NSURLErrorBadServerResponse, "404"}); }
  std::size_t asked() const { return held_.size(); }

 private:
  // Finds the first held request for url that has not been answered and swaps its completion for
  // null, so each request is answered at most once. An unknown or already answered url records a
  // test failure and returns a completion that does nothing. Entries are never removed, so asked
  // counts every request ever made.
  ImageDownloader::Completion take(const std::string& url) {
    for (auto& [u, done] : held_) {
      if (u == url && done) return std::exchange(done, nullptr);
    }
    ADD_FAILURE() << "no request for " << url;
    return [](auto, auto) {};
  }
  std::vector<std::pair<std::string, ImageDownloader::Completion>> held_;
};

// A screen listing works; the browser's tag is the work's index.
class WorkScreen : public UIViewController, public BrowserDelegate {
 public:
  std::vector<std::string> photoURLArrayForBrowser(BrowserView& browser) override {
    askedTags.push_back(browser.tag());
    return urls;
  }
  std::vector<std::shared_ptr<UIImage>> placeholderImageForBrowser(BrowserView&) override { return placeholders; }

  std::vector<std::string> urls;
  std::vector<std::shared_ptr<UIImage>> placeholders;
  std::vector<NSInteger> askedTags;
};

class BrowserViewTest : public ViewsTest {
 protected:
  // Gives UIImageView a shared image manager whose cache lives in the temporary folder and whose
  // downloader uses the held transport. No test touches the network, and each photo arrives only
  // when the test says. The thumbnail holds a 64 by 48 picture and has the work screen as its
  // delegate.
  void SetUp() override {
    ViewsTest::SetUp();
    ImageCachePolicy policy;
    policy.diskPath = folder / "ImageCache";
    cache = ImageCache::create(policy, ImageDecoders::withBuiltIns());
    UIImageView::setImageManager(ImageManager::create(cache, ImageDownloader::create(transport.function())));
    screen = std::make_shared<WorkScreen>();
    navigation->pushViewController_animated(screen, false);
    RunLoopTesting::runUntilIdle();
    thumbnail = BrowserImageView::initWithFrame(CGRectMake(10, 100, 100, 100));
    thumbnail->setImage(picture(64, 48));
    thumbnail->setBroswerDelegate(screen);
    screen->view()->addSubview(thumbnail);
  }
  void TearDown() override {
    // Advancing one second lets a browser's timed work end before the image manager is cleared.
    // setImageManager is a static setter, so the manager reaches every image view.
    RunLoopTesting::advance(1);
    UIImageView::setImageManager(nullptr);
    ViewsTest::TearDown();
  }
  // Opens on `page` of a work of `count` photos and lets it grow.
  std::shared_ptr<BrowserView> open(int count, NSInteger page = 0) {
    screen->urls.clear();
    for (int i = 0; i < count; ++i) screen->urls.push_back(photo(i));
    thumbnail->setCurrentPage(page);
    thumbnail->showBrowserFromRect(CGRectZero);
    RunLoopTesting::advance(BrowserView::kAnimationDuration);
    return shownBrowser();
  }
  std::shared_ptr<BrowserView> shownBrowser() const {
    for (const auto& view : window->subviews()) {
      if (auto browser = std::dynamic_pointer_cast<BrowserView>(view)) return browser;
    }
    return nullptr;
  }
  // A browser's main scroll view holds one zooming scroll view per photo, in order. In each page
  // the photo view is the first subview and the spinner the second.
  static std::shared_ptr<UIScrollView> page(BrowserView& browser, std::size_t i) {
    return std::dynamic_pointer_cast<UIScrollView>(browser.mainScrollView()->subviews().at(i));
  }
  static std::shared_ptr<UIImageView> photoView(BrowserView& browser, std::size_t i) {
    return std::dynamic_pointer_cast<UIImageView>(page(browser, i)->subviews().at(0));
  }
  static std::shared_ptr<UIActivityIndicatorView> spinner(BrowserView& browser, std::size_t i) {
    return std::dynamic_pointer_cast<UIActivityIndicatorView>(page(browser, i)->subviews().at(1));
  }
  static CGPoint centreOf(const std::shared_ptr<UIView>& view) {
    const CGRect b = view->bounds();
    return view->convertPoint_toView(CGPointMake(CGRectGetMidX(b), CGRectGetMidY(b)), nullptr);
  }

  TempFolder folder;
  HeldTransport transport;
  std::shared_ptr<ImageCache> cache;
  std::shared_ptr<WorkScreen> screen;
  std::shared_ptr<BrowserImageView> thumbnail;
};

// The 64 by 48 thumbnail picture is fitted to the 320-point width, so its height is 320 * 48 / 64
// = 240 and it is centred at y (568 - 240) / 2 = 164. It grows from zero size at the screen's
// centre (160, 284). When the growth ends, the backdrop and the growing photo leave and the
// browser takes their place. Pages sit 340 points apart (320 of photo and 20 of black), so page 1
// shows at offset 340 and page 2 starts at 680.
TEST_F(BrowserViewTest, ThePhotoGrowsFromTheCentreOverBlackThenTheBrowserTakesItsPlace) {
  screen->urls = {photo(0), photo(1), photo(2)};
  thumbnail->setBrowserTag(3);
  thumbnail->setCurrentPage(1);
  const std::size_t before = window->subviews().size();
  thumbnail->showBrowserFromRect(CGRectZero);

  EXPECT_EQ(screen->askedTags, std::vector<NSInteger>{3});
  EXPECT_TRUE(UIApplication::sharedApplication().isStatusBarHidden());
  ASSERT_EQ(window->subviews().size(), before + 2) << "backdrop and growing photo, not the browser yet";
  const auto backdrop = window->subviews()[before];
  const auto growing = std::dynamic_pointer_cast<UIImageView>(window->subviews()[before + 1]);
  ASSERT_TRUE(growing);
  EXPECT_EQ(backdrop->backgroundColor(), UIColor::blackColor());
  EXPECT_EQ(backdrop->frame(), window->frame());
  EXPECT_EQ(growing->image(), thumbnail->image()) << "nothing cached: the thumbnail's picture grows";
  EXPECT_EQ(growing->frame(), CGRectMake(0, 164, 320, 240)) << "full width, centred";
  const auto grow = std::dynamic_pointer_cast<CABasicAnimation>(growing->layer()->animationForKey("bounds"));
  ASSERT_TRUE(grow);
  EXPECT_EQ(std::get<CGRect>(grow->fromValue()).size, CGSizeZero);
  EXPECT_EQ(grow->duration(), BrowserView::kAnimationDuration);
  const auto from = std::dynamic_pointer_cast<CABasicAnimation>(growing->layer()->animationForKey("position"));
  ASSERT_TRUE(from);
  EXPECT_EQ(std::get<CGPoint>(from->fromValue()), CGPointMake(160, 284)) << "from the screen's centre";
  EXPECT_FALSE(shownBrowser());

  RunLoopTesting::advance(BrowserView::kAnimationDuration);
  const auto browser = shownBrowser();
  ASSERT_TRUE(browser);
  EXPECT_EQ(window->subviews().back(), browser);
  EXPECT_FALSE(backdrop->superview());
  EXPECT_FALSE(growing->superview());
  EXPECT_EQ(browser->tag(), 3);
  EXPECT_EQ(browser->frame(), window->frame());
  EXPECT_EQ(browser->getCurrentPage(), 1);
  EXPECT_EQ(browser->mainScrollView()->frame(), CGRectMake(0, 0, 340, 568));
  EXPECT_EQ(browser->mainScrollView()->contentOffset(), CGPointMake(340, 0));
  EXPECT_EQ(browser->mainScrollView()->backgroundColor(), UIColor::blackColor());
  EXPECT_EQ(page(*browser, 2)->frame(), CGRectMake(680, 0, 320, 568)) << "20 points of black between photos";
  EXPECT_EQ(browser->pageControl()->currentPage(), 1);
  EXPECT_EQ(transport.asked(), 3u) << "every photo starts loading at once";
}

// A second show while the first browser is growing, and another while it is open, never reach the
// delegate. Only one browser ends up in the window.
TEST_F(BrowserViewTest, OneBrowserAtATime) {
  screen->urls = {photo(0)};
  thumbnail->showBrowserFromRect(CGRectZero);
  thumbnail->showBrowserFromRect(CGRectZero);
  EXPECT_EQ(screen->askedTags.size(), 1u) << "dropped while the first opens";
  RunLoopTesting::advance(BrowserView::kAnimationDuration);
  thumbnail->showBrowserFromRect(CGRectZero);
  RunLoopTesting::advance(BrowserView::kAnimationDuration);
  EXPECT_EQ(screen->askedTags.size(), 1u) << "dropped while the first is open";
  int browsers = 0;
  for (const auto& view : window->subviews()) browsers += std::dynamic_pointer_cast<BrowserView>(view) ? 1 : 0;
  EXPECT_EQ(browsers, 1);
}

// The single placeholder goes to page 0 only; the other pages have no picture and zero size until
// their photo arrives. A 640 by 960 photo fitted to 320 points wide is 480 high and is centred at
// y (568 - 480) / 2 = 44. A loaded photo may zoom to 2. A failed load stops the spinner and leaves
// page 0 on its placeholder with a maximum zoom of 1.
TEST_F(BrowserViewTest, PagesShowTheirPlaceholderOrSpinUntilTheirPhotoComes) {
  screen->placeholders = {picture(32, 24)};
  const auto browser = open(3);
  ASSERT_TRUE(browser);
  EXPECT_TRUE(browser->pageControl()->showsContent()) << "three photos show dots";
  EXPECT_EQ(photoView(*browser, 0)->image(), screen->placeholders[0]);
  EXPECT_EQ(photoView(*browser, 0)->frame(), CGRectMake(0, 164, 320, 240)) << "the placeholder fitted";
  for (std::size_t i = 1; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(photoView(*browser, i)->image());
    EXPECT_EQ(photoView(*browser, i)->frame().size, CGSizeZero);
  }
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(spinner(*browser, i)->isAnimating());
    EXPECT_EQ(page(*browser, i)->maximumZoomScale(), 1.0);
    EXPECT_TRUE(browser->isDownloading(i));
  }

  transport.answer(photo(1), pngOf(640, 960));
  transport.fail(photo(0));
  RunLoopTesting::runUntilIdle();
  EXPECT_FALSE(spinner(*browser, 1)->isAnimating());
  EXPECT_EQ(photoView(*browser, 1)->frame(), CGRectMake(0, 44, 320, 480));
  EXPECT_EQ(page(*browser, 1)->maximumZoomScale(), 2.0);
  EXPECT_EQ(page(*browser, 1)->contentSize(), CGSizeMake(320, 480));
  // The failed one keeps its placeholder and cannot zoom.
  EXPECT_FALSE(spinner(*browser, 0)->isAnimating());
  EXPECT_FALSE(browser->isDownloading(0));
  EXPECT_EQ(photoView(*browser, 0)->image(), screen->placeholders[0]);
  EXPECT_EQ(page(*browser, 0)->maximumZoomScale(), 1.0);
  EXPECT_TRUE(spinner(*browser, 2)->isAnimating());
}

// A photo already in the cache under its URL grows in place of the thumbnail's picture. It shows
// at once with no request and can zoom. With a single photo the page control shows no dots.
TEST_F(BrowserViewTest, ACachedPhotoShowsAtOnceAndZoomsAndOnePhotoShowsNoDots) {
  const auto cached = picture(400, 300);
  cache->storeImage_forKey_toDisk(cached, photo(0), false);
  screen->urls = {photo(0)};
  thumbnail->showBrowserFromRect(CGRectZero);
  const auto growing = std::dynamic_pointer_cast<UIImageView>(window->subviews().back());
  ASSERT_TRUE(growing);
  EXPECT_EQ(growing->image(), cached) << "the cached photo grows, not the thumbnail";
  RunLoopTesting::advance(BrowserView::kAnimationDuration);
  const auto browser = shownBrowser();
  ASSERT_TRUE(browser);
  EXPECT_EQ(transport.asked(), 0u);
  EXPECT_EQ(photoView(*browser, 0)->image(), cached);
  EXPECT_FALSE(spinner(*browser, 0)->isAnimating());
  EXPECT_FALSE(browser->isDownloading(0));
  EXPECT_EQ(page(*browser, 0)->maximumZoomScale(), 2.0);
  EXPECT_FALSE(browser->pageControl()->showsContent());
}

// (100, 250) lies on the first page. Before its photo loads, a double tap leaves the zoom at 1.
// Once the 640 by 480 photo is fitted to 320 by 240, zoom 2 makes the content 640 by 480 and moves
// the offset towards the tap. A second double tap returns the photo's centre to the screen's (160,
// 284).
TEST_F(BrowserViewTest, DoubleTapZoomsALoadedPhotoInAndOut) {
  const auto browser = open(2);
  ASSERT_TRUE(browser);
  const auto first = page(*browser, 0);
  const CGPoint tapPoint = CGPointMake(100, 250);
  ASSERT_TRUE(Finger::doubleTap(tapPoint, window));
  EXPECT_EQ(first->zoomScale(), 1.0) << "still loading";

  transport.answer(photo(0), pngOf(640, 480));
  RunLoopTesting::runUntilIdle();
  ASSERT_TRUE(Finger::doubleTap(tapPoint, window));
  EXPECT_EQ(first->zoomScale(), 2.0);
  EXPECT_EQ(first->contentSize(), CGSizeMake(640, 480));
  EXPECT_NE(first->contentOffset(), CGPointZero) << "zoomed around the tap";
  EXPECT_TRUE(BrowserView::isShowing()) << "a double tap does not close";
  ASSERT_TRUE(Finger::doubleTap(tapPoint, window));
  EXPECT_EQ(first->zoomScale(), 1.0);
  EXPECT_EQ(photoView(*browser, 0)->center(), CGPointMake(160, 284)) << "back in the middle";
}

// A single tap undoes the pinch and sets the browser's alpha to 0 at once, while the browser stays
// in the window. It also brings the status bar back and clears isShowing, which lets a second
// browser open before the fade is over. When the fade time passes, the first browser leaves and
// loses its delegate, while the second stays.
TEST_F(BrowserViewTest, ASingleTapZoomsBackAndFadesOutAndANewBrowserMayOpenAtOnce) {
  const auto browser = open(2);
  ASSERT_TRUE(browser);
  transport.answer(photo(0), pngOf(640, 480));
  RunLoopTesting::runUntilIdle();
  ASSERT_TRUE(page(*browser, 0)->pinch(2));
  ASSERT_EQ(page(*browser, 0)->zoomScale(), 2.0);

  ASSERT_TRUE(Finger::tap(CGPointMake(160, 300), window));
  EXPECT_EQ(page(*browser, 0)->zoomScale(), 1.0);
  EXPECT_EQ(browser->alpha(), 0) << "fading";
  EXPECT_EQ(browser->superview(), window) << "until the fade ends";
  EXPECT_FALSE(UIApplication::sharedApplication().isStatusBarHidden());
  EXPECT_FALSE(BrowserView::isShowing());
  EXPECT_EQ(photoView(*browser, 0)->contentMode(), UIViewContentMode::ScaleAspectFill);

  // Another opens while the first still fades; the late photo of the first is dropped.
  const auto second = BrowserView::init();
  second->setBroswerDelegate(screen);
  second->showBrowserStartFromRect_Image(CGRectZero, nullptr);
  EXPECT_TRUE(BrowserView::isShowing());
  RunLoopTesting::advance(BrowserView::kAnimationDuration);
  EXPECT_FALSE(browser->superview());
  EXPECT_FALSE(browser->broswerDelegate());
  EXPECT_EQ(second->superview(), window);
  EXPECT_TRUE(UIApplication::sharedApplication().isStatusBarHidden());
}

// A 300 by 1200 photo fitted to 320 wide is 1200 * 320 / 300 = 1280 high, taller than the
// 568-point screen. It starts at y 0 instead of being centred, and its page scrolls.
TEST_F(BrowserViewTest, APhotoTallerThanTheScreenStartsAtTheTopAndScrolls) {
  const auto browser = open(1);
  ASSERT_TRUE(browser);
  transport.answer(photo(0), pngOf(300, 1200));
  RunLoopTesting::runUntilIdle();
  EXPECT_EQ(photoView(*browser, 0)->frame(), CGRectMake(0, 0, 320, 1280));
  EXPECT_EQ(page(*browser, 0)->contentSize(), CGSizeMake(320, 1280));
  EXPECT_TRUE(page(*browser, 0)->scrollTo(CGPointMake(0, 500)));
  EXPECT_EQ(page(*browser, 0)->contentOffset(), CGPointMake(0, 500));
}

// All four photos come from the cache, so every page can zoom at once; page 0 is never pinched.
// The drag moves the main view 200 points past page 1's start at 340, and the browser settles on
// page 2. Its neighbours 1 and 3 go back to zoom 1, page 3's photo refits to 320 by 240 at y 164,
// and page 2 keeps its zoom. The screen dump counts from one, hence 3/4.
TEST_F(BrowserViewTest, SettlingOnAPageResetsItsNeighboursOnly) {
  for (int i = 0; i < 4; ++i) cache->storeImage_forKey_toDisk(picture(640, 480), photo(i), false);
  const auto browser = open(4, 1);
  ASSERT_TRUE(browser);
  for (std::size_t i = 1; i < 4; ++i) ASSERT_TRUE(page(*browser, i)->pinch(2));

  // Swipe from the second photo to the third.
  ASSERT_TRUE(browser->mainScrollView()->drag(CGPointMake(340 + 200, 0), CGPointMake(1, 0)));
  EXPECT_EQ(browser->getCurrentPage(), 2);
  EXPECT_EQ(BrowserView::lastSettledPage(), 2);
  EXPECT_EQ(browser->pageControl()->currentPage(), 2);
  EXPECT_EQ(page(*browser, 1)->zoomScale(), 1.0);
  EXPECT_EQ(page(*browser, 3)->zoomScale(), 1.0);
  EXPECT_EQ(page(*browser, 2)->zoomScale(), 2.0) << "the settled page keeps its zoom";
  EXPECT_EQ(photoView(*browser, 3)->frame(), CGRectMake(0, 164, 320, 240));
  EXPECT_NE(ScreenDump::describe(window).find("photo=3/4"), std::string::npos);
}

// Without a delegate, or with no URLs, nothing opens, the status bar stays shown, and the refused
// attempt does not block the next one. The open browser is closed before the last open because
// only one shows at a time. Asking for page 5 of two photos gives page 1, the last.
TEST_F(BrowserViewTest, NoDelegateOrNoPhotosOpensNothing) {
  const auto orphan = BrowserImageView::initWithFrame(CGRectMake(0, 0, 50, 50));
  orphan->showBrowserFromRect(CGRectZero);
  EXPECT_FALSE(BrowserView::isShowing());

  screen->urls.clear();
  thumbnail->showBrowserFromRect(CGRectZero);
  EXPECT_FALSE(BrowserView::isShowing());
  EXPECT_FALSE(UIApplication::sharedApplication().isStatusBarHidden());
  screen->urls = {photo(0)};
  thumbnail->showBrowserFromRect(CGRectZero);
  EXPECT_TRUE(BrowserView::isShowing()) << "a failed opening leaves the way free";

  // A page beyond the photos opens the last one.
  RunLoopTesting::advance(BrowserView::kAnimationDuration);
  shownBrowser()->dismissBrowsrToRect(CGRectZero);
  RunLoopTesting::advance(BrowserView::kAnimationDuration);
  const auto browser = open(2, 5);
  ASSERT_TRUE(browser);
  EXPECT_EQ(browser->getCurrentPage(), 1);
}

// After both layout passes the thumbnail fills the 100 by 100 content view, crops its picture to
// fill, and has no browser delegate.
TEST_F(BrowserViewTest, AGridCellCarriesAThumbnailPinnedToItsEdges) {
  const auto cell = ImageCollectionViewCell::initWithFrame(CGRectMake(0, 0, 100, 100));
  cell->layoutIfNeeded();
  cell->contentView()->layoutIfNeeded();
  const auto thumb = cell->imageView();
  EXPECT_EQ(thumb->superview(), cell->contentView());
  EXPECT_EQ(thumb->frame(), CGRectMake(0, 0, 100, 100));
  EXPECT_EQ(thumb->contentMode(), UIViewContentMode::ScaleAspectFill);
  EXPECT_TRUE(thumb->clipsToBounds());
  EXPECT_EQ(thumb->backgroundColor(), UIColor::rgb255(224, 224, 224));
  EXPECT_FALSE(thumb->broswerDelegate());
}

}  // namespace
