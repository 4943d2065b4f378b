// An image view filled from an address: placeholder first, memory hits at
// once, one load per view, late answers for an old address dropped.

#include <unistd.h>

#include <filesystem>

#include "platform/image/ImageDecoders.h"
#include "platform/image/ImageError.h"
#include "platform/image/ImageRepresentation.h"
#include "platform/ui/UIImageView.h"
#include "tests/platform/ui/UITestSupport.h"
#include "tests/platform/ui/text/TextTestSupport.h"

namespace {

namespace fs = std::filesystem;

const std::string kA = "https://img.zavo.example/a.jpg!p168";
const std::string kB = "https://img.zavo.example/b.jpg!p168";

// Holds each request until the test answers it.
class HeldTransport {
 public:
  // The closure keeps a raw this, so this object must outlive any downloader holding the
  // transport; the fixture clears the shared image manager in TearDown.
  ImageDownloader::Transport function() {
    return [this](const std::string& url, const HTTPHeaderFields&, ImageDownloader::Completion done) {
      // Requests are only stored, never answered here, so each test decides when and in what order
      // answers arrive.
      held_.emplace_back(url, std::move(done));
    };
  }
  void answer(const std::string& url, const Bytes& bytes) { take(url)(bytes, std::nullopt); }
  void fail(const std::string& url) {
    take(url)(std::nullopt, NSError{NSURLErrorDomain, NSURLErrorBadServerResponse, "404"});
  }
  bool isAsked(const std::string& url) const {
    // True only while a request for url is still unanswered; an answered one has its completion
    // nulled.
    return std::any_of(held_.begin(), held_.end(), [&](const auto& h) { return h.first == url && h.second; });
  }

 private:
  ImageDownloader::Completion take(const std::string& url) {
    for (auto& [u, done] : held_) {
      // std::exchange nulls the stored completion, so each request is answered at most once. A
      // second answer for the same url goes to a later request, or fails the test.
      if (u == url && done) return std::exchange(done, nullptr);
    }
    ADD_FAILURE() << "no request for " << url;
    // A no-op completion lets answer and fail call the result even when no request matched.
    return [](auto, auto) {};
  }
  std::vector<std::pair<std::string, ImageDownloader::Completion>> held_;
};

// A one-pixel-tall PNG whose width tags the answer, so shownWidth tells which load reached the
// view.
Bytes pngOfWidth(std::size_t width) {
  return UIImagePNGRepresentation(
      UIImage::imageWithPixels(width, 1, CGPixelFormat::RGBA8Premultiplied, Bytes(width * 4, 0x80)));
}

struct Answer {
  bool hasImage;
  bool failed;
  ImageCacheType cacheType;
  std::string url;
  // Whether the completion ran on the main thread.
  bool onMain;
};

class ImageViewLoadingTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    // The folder is per process and wiped first, so no files left from an earlier run can be read
    // as disk-cache hits.
    folder_ = fs::temp_directory_path() / ("zavo-image-view-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    ImageCachePolicy policy;
    policy.diskPath = folder_.string();
    auto cache = ImageCache::create(policy, ImageDecoders::withBuiltIns());
    // The image manager is set for every UIImageView, with downloads going through the held
    // transport.
    UIImageView::setImageManager(ImageManager::create(cache, ImageDownloader::create(transport_.function())));
    placeholder_ = UIImage::imageWithPixels(1, 1, CGPixelFormat::RGBA8Premultiplied, Bytes(4, 0));
    view_ = UIImageView::initWithFrame(CGRectMake(0, 0, 50, 50));
  }
  void TearDown() override {
    view_.reset();
    pump();
    // The view is released and pending work is run before the shared manager is cleared.
    UIImageView::setImageManager(nullptr);
    fs::remove_all(folder_);
    UITest::TearDown();
  }
  ImageManager::Completion record() {
    return [this](std::shared_ptr<UIImage> image, const NSError* error, ImageCacheType type, const std::string& url) {
      answers_.push_back({image != nullptr, error != nullptr, type, url, isMainThread()});
    };
  }
  // -1 stands for no image at all.
  CGFloat shownWidth() const { return view_->image() ? view_->image()->size().width : -1; }

  fs::path folder_;
  HeldTransport transport_;
  std::shared_ptr<UIImage> placeholder_;
  std::shared_ptr<UIImageView> view_;
  std::vector<Answer> answers_;
};

TEST_F(ImageViewLoadingTest, AReusedViewShowsTheLastAddressEvenWhenTheFirstAnswersLast) {
  view_->setImageWithURL_placeholderImage_options_completed(kA, placeholder_, 0, record());
  EXPECT_EQ(view_->image(), placeholder_);
  pump();
  // The download request reaches the transport only after pump runs pending work.
  ASSERT_TRUE(transport_.isAsked(kA));

  // The cell is reused for B before A has answered.
  view_->setImageWithURL_placeholderImage_options_completed(kB, placeholder_, 0, record());
  EXPECT_EQ(view_->image(), placeholder_);
  EXPECT_EQ(view_->imageURL(), kB);
  pump();
  // B answers first and A afterwards, so A's late image must not replace B's.
  transport_.answer(kB, pngOfWidth(3));
  pump();
  EXPECT_EQ(shownWidth(), 3);
  transport_.answer(kA, pngOfWidth(2));
  pump();
  EXPECT_EQ(shownWidth(), 3);
  // A's completion never runs: only the load for the current address reports back.
  ASSERT_EQ(answers_.size(), 1u);
  EXPECT_EQ(answers_[0].url, kB);
  EXPECT_TRUE(answers_[0].onMain);
}

TEST_F(ImageViewLoadingTest, AMemoryHitLandsBeforeTheCallReturns) {
  view_->setImageWithURL(kA);
  pump();
  transport_.answer(kA, pngOfWidth(2));
  pump();
  ASSERT_EQ(shownWidth(), 2);

  auto reused = UIImageView::initWithFrame(CGRectMake(0, 0, 50, 50));
  reused->setImageWithURL_placeholderImage_options_completed(kA, placeholder_, 0, record());
  // No pump here: the image cached in memory by the first view is set before the call returns.
  EXPECT_EQ(reused->image()->size().width, 2);
  ASSERT_EQ(answers_.size(), 1u);
  EXPECT_EQ(answers_[0].cacheType, ImageCacheTypeMemory);
}

TEST_F(ImageViewLoadingTest, AFailureKeepsThePlaceholder) {
  view_->setImageWithURL_placeholderImage_options_completed(kA, placeholder_, 0, record());
  pump();
  transport_.fail(kA);
  pump();
  EXPECT_EQ(view_->image(), placeholder_);
  ASSERT_EQ(answers_.size(), 1u);
  EXPECT_TRUE(answers_[0].failed);
  EXPECT_TRUE(answers_[0].onMain);
}

TEST_F(ImageViewLoadingTest, ACancelledOrEndedLoadNeverLands) {
  view_->setImageWithURL_placeholderImage_options_completed(kA, placeholder_, 0, record());
  pump();
  // Cancelling before the answer arrives means the answered bytes never replace the placeholder.
  view_->cancelCurrentImageLoad();
  transport_.answer(kA, pngOfWidth(2));
  pump();
  EXPECT_EQ(view_->image(), placeholder_);

  // A view that goes away while loading takes its load with it.
  auto passing = UIImageView::initWithFrame(CGRectZero);
  // No placeholder, so the view shows nothing until the load lands.
  passing->setImageWithURL_placeholderImage_options_completed(kB, nullptr, 0, record());
  pump();
  passing.reset();
  transport_.answer(kB, pngOfWidth(3));
  pump();
  // Neither the cancelled load nor the one whose view was destroyed ran its recording completion.
  EXPECT_TRUE(answers_.empty());
}

}  // namespace
