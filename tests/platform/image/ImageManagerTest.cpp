// The image loader over a scripted transport: where answers come from, in
// which order they land, and what the options change.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/foundation/RunLoop.h"
#include "platform/image/ImageError.h"
#include "platform/image/ImageManager.h"
#include "platform/image/UIImage.h"
#include "tests/platform/image/ImageFixtures.h"
#include "tests/platform/image/ImageTestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace ImageFixtures;

// Holds every request until the test answers it.
class ScriptedTransport {
 public:
  // One captured request; done is cleared once the request is answered, so each request is
  // answered at most once yet still counts toward count().
  struct Request {
    std::string url;
    HTTPHeaderFields headers;
    ImageDownloader::Completion done;
  };

  // The lambda captures this, so the transport must outlive the downloader; the fixture declares
  // transport_ before cache_ and manager_, so it is destroyed after them.
  ImageDownloader::Transport function() {
    return [this](const std::string& url, const HTTPHeaderFields& headers, ImageDownloader::Completion done) {
      requests_.push_back({url, headers, std::move(done)});
    };
  }
  // Counts answered and open requests alike, so the result tells how many times the URL was
  // fetched.
  std::size_t count(const std::string& url) const {
    std::size_t n = 0;
    for (const auto& r : requests_) n += r.url == url;
    return n;
  }
  const std::vector<Request>& requests() const { return requests_; }
  // Answers the oldest open request for `url`.
  void answer(const std::string& url, const Bytes& bytes) { take(url)(bytes, std::nullopt); }
  void fail(const std::string& url, NSError error) { take(url)(std::nullopt, std::move(error)); }

 private:
  // Requests are scanned in arrival order; when none for url is still open, the test gets a
  // recorded failure and a no-op completion, so it runs on.
  ImageDownloader::Completion take(const std::string& url) {
    for (auto& r : requests_) {
      if (r.url == url && r.done) return std::exchange(r.done, nullptr);
    }
    ADD_FAILURE() << "no open request for " << url;
    return [](auto, auto) {};
  }
  std::vector<Request> requests_;
};

// Holds what one completion delivered; onMain records whether the completion ran on the main
// thread.
struct Result {
  std::shared_ptr<UIImage> image;
  std::optional<NSError> error;
  ImageCacheType cacheType;
  std::string url;
  bool onMain;
};

class ImageManagerTest : public ::testing::Test {
 protected:
  // The test thread becomes the main thread and the clock turns manual; the per-process folder is
  // emptied before the first manager is built with a 1 MiB memory bound.
  void SetUp() override {
    setMainThreadToCurrent();
    Clock::useManualClock();
    folder_ = fs::temp_directory_path() / ("image-manager-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    makeManager(1 << 20);
  }
  void TearDown() override {
    // Queued work is run out before the system clock is restored and the folder removed.
    RunLoopTesting::runUntilIdle();
    Clock::useSystemClock();
    fs::remove_all(folder_);
  }
  // Replaces cache_ and manager_ but keeps the same folder, so disk entries written under the
  // previous manager stay visible to the new one.
  void makeManager(long long memoryBytes) {
    ImageCachePolicy policy;
    policy.memoryBytes = memoryBytes;
    policy.diskBytes = 1 << 24;
    policy.diskMaxAgeSeconds = 3600;
    policy.diskPath = folder_.string();
    cache_ = ImageCache::create(policy, ImageDecoders::withBuiltIns());
    manager_ = ImageManager::create(cache_, ImageDownloader::create(transport_.function()));
  }
  // Appends every callback to into; the NSError is copied out of its pointer, and a null pointer
  // leaves error empty.
  ImageManager::Completion record(std::vector<Result>* into) {
    return [into](std::shared_ptr<UIImage> image, const NSError* error, ImageCacheType type, const std::string& url) {
      into->push_back({std::move(image), error ? std::optional<NSError>(*error) : std::nullopt, type, url,
                       isMainThread()});
    };
  }
  // Runs the run loop until nothing is queued; the tests call it after every step that hands work
  // to the run loop.
  void settle() { RunLoopTesting::runUntilIdle(); }

  ImageSettingsScope settings_;
  fs::path folder_;
  ScriptedTransport transport_;
  std::shared_ptr<ImageCache> cache_;
  std::shared_ptr<ImageManager> manager_;
};

const std::string kA = "https://img.example/a.jpg!w720.webp";
const std::string kB = "https://img.example/b.jpg!w720.webp";

TEST_F(ImageManagerTest, DownloadsOnceThenAnswersFromMemoryThenFromDisk) {
  std::vector<Result> results;
  manager_->loadImageWithURL_options_completed(kA, 0, record(&results));
  // Nothing is requested inside the call; the request shows up only after the run loop has run.
  settle();
  ASSERT_EQ(transport_.count(kA), 1u);
  EXPECT_TRUE(results.empty());
  transport_.answer(kA, webpLossless(6, 4, true));
  settle();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].image->size(), CGSizeMake(6, 4));
  EXPECT_FALSE(results[0].error);
  // A fresh download reports ImageCacheTypeNone.
  EXPECT_EQ(results[0].cacheType, ImageCacheTypeNone);
  EXPECT_EQ(results[0].url, kA);
  EXPECT_TRUE(results[0].onMain);
  EXPECT_TRUE(manager_->cachedImageExistsForURL(kA));
  EXPECT_TRUE(manager_->diskImageExistsForURL(kA));

  // A memory hit answers inside the call.
  manager_->loadImageWithURL_options_completed(kA, 0, record(&results));
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[1].cacheType, ImageCacheTypeMemory);
  EXPECT_EQ(results[1].image, results[0].image);

  // With memory empty, the same load must be served from disk without another request to the
  // transport.
  cache_->clearMemory();
  manager_->loadImageWithURL_options_completed(kA, 0, record(&results));
  EXPECT_EQ(results.size(), 2u) << "a disk read is never answered inside the call";
  settle();
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[2].cacheType, ImageCacheTypeDisk);
  EXPECT_EQ(results[2].image->size(), CGSizeMake(6, 4));
  EXPECT_TRUE(results[2].onMain);
  EXPECT_EQ(transport_.count(kA), 1u);
  EXPECT_NE(cache_->imageFromMemoryCacheForKey(kA), nullptr) << "the disk hit is kept in memory";
}

TEST_F(ImageManagerTest, ATargetAskedForAThenBEndsWithBWhateverAnswersLast) {
  // Both answer orders run in one test, and each pass builds a new manager.
  for (const bool aAnswersLast : {true, false}) {
    SCOPED_TRACE(aAnswersLast ? "A answers last" : "A answers first");
    makeManager(1 << 20);
    // The folder outlives makeManager, so without this the second pass would find kA and kB on
    // disk from the first pass and send no requests.
    cache_->clearDisk();
    int view = 0;
    std::vector<Result> results;
    manager_->loadImageForTarget(&view, kA, 0, record(&results));
    settle();  // A's request is out
    manager_->loadImageForTarget(&view, kB, 0, record(&results));
    settle();
    // The target now follows B; A's completion is dropped whatever its timing, so exactly one
    // result arrives.
    EXPECT_EQ(manager_->currentURLForTarget(&view), kB);
    if (aAnswersLast) {
      transport_.answer(kB, png(3, 3, false));
      settle();
      transport_.answer(kA, png(5, 5, false));
    } else {
      transport_.answer(kA, png(5, 5, false));
      settle();
      transport_.answer(kB, png(3, 3, false));
    }
    settle();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].url, kB);
    EXPECT_EQ(results[0].image->size(), CGSizeMake(3, 3));
    // Once B has answered, the target has no current URL.
    EXPECT_TRUE(manager_->currentURLForTarget(&view).empty());
  }
}

TEST_F(ImageManagerTest, ACancelledLoadNeverCallsBack) {
  int view = 0;
  std::vector<Result> results;
  manager_->loadImageForTarget(&view, kA, 0, record(&results));
  // Two ways of cancelling are tested together: through the target and through the returned
  // operation.
  const auto operation = manager_->loadImageWithURL_options_completed(kB, 0, record(&results));
  settle();
  manager_->cancelLoadForTarget(&view);
  operation->cancel();
  transport_.answer(kA, png(2, 2, false));
  transport_.fail(kB, NSError{NSURLErrorDomain, NSURLErrorBadServerResponse, "404"});
  settle();
  EXPECT_TRUE(results.empty());
  // A failure that arrives after cancelling is not recorded as a failed address.
  EXPECT_FALSE(manager_->isFailedURL(kB));
  manager_->cancelLoadForTarget(&view);  // nothing running: harmless

  // Cancelled while its disk lookup runs: no request goes out at all.
  manager_->loadImageForTarget(&view, "https://img.example/c.webp", 0, record(&results));
  // The cancel comes before settle, so the queued disk lookup has not run yet.
  manager_->cancelLoadForTarget(&view);
  settle();
  EXPECT_EQ(transport_.count("https://img.example/c.webp"), 0u);
  EXPECT_TRUE(results.empty());
}

TEST_F(ImageManagerTest, ANewLoadForATargetWithAMemoryHitAnswersAtOnce) {
  // Stored in memory only, since toDisk is false; 12 bytes is 2 x 2 pixels at 3 bytes each.
  cache_->storeImage_forKey_toDisk(UIImage::imageWithPixels(2, 2, CGPixelFormat::RGB8, Bytes(12)), kB, false);
  int view = 0;
  std::vector<Result> results;
  manager_->loadImageForTarget(&view, kA, 0, record(&results));
  settle();
  // The memory hit answers inside the call and replaces A as the target's load, so A's later
  // answer reports nothing.
  manager_->loadImageForTarget(&view, kB, 0, record(&results));
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].url, kB);
  EXPECT_EQ(results[0].cacheType, ImageCacheTypeMemory);
  settle();
  transport_.answer(kA, png(2, 2, false));
  settle();
  EXPECT_EQ(results.size(), 1u);
}

TEST_F(ImageManagerTest, RevalidatingAnswersTheCachedCopyThenTheFreshOne) {
  std::vector<Result> results;
  manager_->loadImageWithURL_options_completed(kA, 0, record(&results));
  settle();
  transport_.answer(kA, png(4, 4, false));
  settle();
  ASSERT_EQ(results.size(), 1u);

  manager_->loadImageWithURL_options_completed(kA, 0, record(&results));
  EXPECT_EQ(transport_.count(kA), 1u) << "without the option a cached picture is not fetched again";

  // With ImageLoadRefreshCached the memory copy is answered at once, before settle, and a second
  // request goes out.
  manager_->loadImageWithURL_options_completed(kA, ImageLoadRefreshCached, record(&results));
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[2].cacheType, ImageCacheTypeMemory);
  settle();
  EXPECT_EQ(transport_.count(kA), 2u);
  transport_.answer(kA, png(7, 7, false));
  settle();
  ASSERT_EQ(results.size(), 4u);
  EXPECT_EQ(results[3].cacheType, ImageCacheTypeNone);
  EXPECT_EQ(results[3].image->size(), CGSizeMake(7, 7));
  EXPECT_EQ(cache_->imageFromMemoryCacheForKey(kA)->size(), CGSizeMake(7, 7));
  cache_->clearMemory();
  // Reading from disk after memory is cleared shows the 7 x 7 bytes replaced the 4 x 4 copy.
  EXPECT_EQ(cache_->imageFromDiskCacheForKey(kA)->size(), CGSizeMake(7, 7)) << "the fresh bytes replace the disk copy";
}

TEST_F(ImageManagerTest, FailedAddressesAreNotTriedAgainUnlessAsked) {
  // Each case fails a first load in one way; remembered says whether the manager then refuses that
  // URL.
  const struct {
    const char* name;
    std::function<void(ScriptedTransport&, const std::string&)> failure;
    long domainCode;
    bool remembered;
  } cases[] = {
      {"HTTP error", [](ScriptedTransport& t, const std::string& u) {
         t.fail(u, NSError{NSURLErrorDomain, NSURLErrorBadServerResponse, "Request failed: HTTP status 404"});
       }, NSURLErrorBadServerResponse, true},
      {"not a picture", [](ScriptedTransport& t, const std::string& u) { t.answer(u, Bytes{'<', 'h', '1', '>'}); },
       ImageErrorNotAPicture, true},
      {"truncated picture", [](ScriptedTransport& t, const std::string& u) {
         // 200 bytes of a 16 x 16 JPEG keep a real header with the rest cut off.
         const Bytes whole = jpeg(16, 16);
         t.answer(u, Bytes(whole.begin(), whole.begin() + 200));
       }, ImageErrorCorrupt, true},
      {"no connection", [](ScriptedTransport& t, const std::string& u) {
         t.fail(u, NSError{NSURLErrorDomain, NSURLErrorNotConnectedToInternet, "offline"});
       }, NSURLErrorNotConnectedToInternet, false},
      {"timed out", [](ScriptedTransport& t, const std::string& u) {
         t.fail(u, NSError{NSURLErrorDomain, NSURLErrorTimedOut, "timed out"});
       }, NSURLErrorTimedOut, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case builds its own URL from its name, so failure records from different cases do not
    // mix.
    const std::string url = std::string("https://img.example/") + c.name;
    std::vector<Result> results;
    manager_->loadImageWithURL_options_completed(url, 0, record(&results));
    settle();
    c.failure(transport_, url);
    settle();
    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(results[0].error);
    EXPECT_EQ(results[0].error->code, c.domainCode) << "the error passes through";
    EXPECT_EQ(results[0].image, nullptr);
    EXPECT_TRUE(results[0].onMain);
    EXPECT_FALSE(manager_->cachedImageExistsForURL(url));
    EXPECT_EQ(manager_->isFailedURL(url), c.remembered);

    // A remembered URL fails again with ImageErrorFailedAddress and no new request, and
    // ImageLoadRetryFailed then sends one; an unremembered URL is simply fetched again. Either way
    // the transport has seen two requests by the check below.
    manager_->loadImageWithURL_options_completed(url, 0, record(&results));
    settle();
    ASSERT_EQ(results.size(), c.remembered ? 2u : 1u);
    if (c.remembered) {
      EXPECT_EQ(results[1].error->code, ImageErrorFailedAddress);
      EXPECT_EQ(transport_.count(url), 1u);
      manager_->loadImageWithURL_options_completed(url, ImageLoadRetryFailed, record(&results));
      settle();
    }
    ASSERT_EQ(transport_.count(url), 2u);
    transport_.answer(url, png(2, 2, true));
    settle();
    EXPECT_NE(results.back().image, nullptr);
    EXPECT_FALSE(manager_->isFailedURL(url)) << "a success clears the failure";
  }
}

TEST_F(ImageManagerTest, MemoryOnlyKeepsThePictureOffTheDisk) {
  std::vector<Result> results;
  manager_->loadImageWithURL_options_completed(kA, ImageLoadCacheMemoryOnly | ImageLoadProgressiveDownload,
                                               record(&results));
  settle();
  transport_.answer(kA, png(2, 2, false));
  settle();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_NE(cache_->imageFromMemoryCacheForKey(kA), nullptr);
  // Neither option writes to disk: the picture is in memory, and getSize stays 0.
  EXPECT_FALSE(cache_->diskImageExistsWithKey(kA));
  EXPECT_EQ(cache_->getSize(), 0);
}

TEST_F(ImageManagerTest, ExtraHeaderFieldsGoWithEveryDownload) {
  // Names match without regard to case, so the second Cache-Control call replaces the first, and
  // an empty value removes X-Client; the expected map holds one lowercase name with the last
  // value.
  manager_->imageDownloader()->setValue_forHTTPHeaderField("max-age=5", "Cache-control");
  manager_->imageDownloader()->setValue_forHTTPHeaderField("max-age=9", "cache-control");
  manager_->imageDownloader()->setValue_forHTTPHeaderField("zavo", "X-Client");
  manager_->imageDownloader()->setValue_forHTTPHeaderField("", "X-Client");
  // A null completion is accepted.
  manager_->loadImageWithURL_options_completed(kA, 0, nullptr);
  settle();
  ASSERT_EQ(transport_.requests().size(), 1u);
  EXPECT_EQ(transport_.requests()[0].headers, (HTTPHeaderFields{{"cache-control", "max-age=9"}}));
  transport_.answer(kA, png(1, 1, false));  // a load without completion finishes quietly
  settle();
}

TEST_F(ImageManagerTest, AnEmptyAddressFailsOnMainWithoutARequest) {
  std::vector<Result> results;
  // An empty URL fails with ImageErrorBadAddress after the run loop runs, not inside the call, and
  // no request is made.
  manager_->loadImageWithURL_options_completed("", 0, record(&results));
  EXPECT_TRUE(results.empty());
  settle();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].error->code, ImageErrorBadAddress);
  EXPECT_TRUE(transport_.requests().empty());
}

TEST_F(ImageManagerTest, MemoryNeverExceedsItsBoundWhile500PicturesPassThrough) {
  // The bound is 48 KiB, 49,152 bytes, which is small against a stream of 500 pictures.
  const long long bound = 48 * 1024;
  makeManager(bound);
  long long largest = 0;
  for (int i = 0; i < 500; ++i) {
    const std::string url = "https://img.example/works/" + std::to_string(i) + ".png";
    // Sides cycle through 4 to 64, so i = 9 gives 4 + 63 % 61 = 6; pictures with even i carry
    // alpha.
    const std::size_t side = 4 + static_cast<std::size_t>(i * 7 % 61);
    std::vector<Result> results;
    manager_->loadImageWithURL_options_completed(url, 0, record(&results));
    settle();
    transport_.answer(url, png(side, side, i % 2 == 0));
    settle();
    ASSERT_EQ(results.size(), 1u) << url;
    ASSERT_NE(results[0].image, nullptr);
    largest = std::max(largest, ImageMemoryCache::costOf(*results[0].image));
    // The bound is checked after every picture, not only at the end.
    ASSERT_LE(cache_->memoryCache().totalCost(), bound) << "after " << url;
  }
  // The largest single cost times 500 must exceed the bound; otherwise eviction would never be
  // needed and the check above would prove nothing.
  EXPECT_GT(largest * 500, bound) << "the pictures must overflow the bound to show anything";
  // Fewer than 500 pictures remain in memory and the newest is among them, while disk keeps all
  // 500 under its 16 MiB bound.
  EXPECT_LT(cache_->memoryCache().count(), 500u);
  EXPECT_NE(cache_->imageFromMemoryCacheForKey("https://img.example/works/499.png"), nullptr);
  EXPECT_EQ(cache_->getDiskCount(), 500u);
}

TEST_F(ImageManagerTest, ClearingEmptiesMemoryAndDisk) {
  for (const std::string& url : {kA, kB}) {
    manager_->loadImageWithURL_options_completed(url, 0, nullptr);
    settle();
    transport_.answer(url, png(8, 8, true));
    settle();
  }
  ASSERT_GT(cache_->getSize(), 0);
  ASSERT_EQ(cache_->memoryCache().count(), 2u);

  cache_->clearMemory();
  EXPECT_EQ(cache_->memoryCache().count(), 0u);
  EXPECT_EQ(cache_->memoryCache().totalCost(), 0);
  bool cleared = false;
  bool clearedOnMain = false;
  // The disk clear finishes on the run loop: the callback has not run right after the call, and it
  // runs on the main thread after settle.
  cache_->clearDiskOnCompletion([&] {
    cleared = true;
    clearedOnMain = isMainThread();
  });
  EXPECT_FALSE(cleared);
  settle();
  EXPECT_TRUE(cleared);
  EXPECT_TRUE(clearedOnMain);
  EXPECT_EQ(cache_->getSize(), 0);
  EXPECT_EQ(cache_->getDiskCount(), 0u);
  EXPECT_FALSE(manager_->cachedImageExistsForURL(kA));
  EXPECT_EQ(cache_->imageFromDiskCacheForKey(kB), nullptr);
}

TEST_F(ImageManagerTest, ADamagedDiskCopyIsDroppedAndFetchedAgain) {
  manager_->loadImageWithURL_options_completed(kA, 0, nullptr);
  settle();
  transport_.answer(kA, png(3, 3, false));
  settle();
  cache_->clearMemory();
  // Overwrites the disk copy with a PNG signature followed by junk.
  ASSERT_TRUE(cache_->diskCache().store(kA, Bytes{0x89, 'P', 'N', 'G', 1, 2, 3}));
  std::vector<Result> results;
  manager_->loadImageWithURL_options_completed(kA, 0, record(&results));
  settle();
  // The damaged copy yields no result and is removed; the answer below would record a failure if
  // no new request had gone out, and it arrives with ImageCacheTypeNone.
  EXPECT_TRUE(results.empty());
  EXPECT_FALSE(cache_->diskImageExistsWithKey(kA));
  transport_.answer(kA, png(3, 3, false));
  settle();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].cacheType, ImageCacheTypeNone);
}

// A decoder registered by the app is asked before the built-in ones.
class MarkingDecoder : public ImageDecoder {
 public:
  // Claims any input over 4 bytes that starts with 'R', which the WebP fixtures' RIFF header does
  // and the PNG fixture does not, and always refuses with its own error domain.
  bool canDecode(const Bytes& data) const override { return data.size() > 4 && data[0] == 'R'; }
  std::shared_ptr<UIImage> decode(const Bytes&, NSError* error) const override {
    if (error) *error = NSError{"AppWebP", 9, "refused"};
    return nullptr;
  }
};

TEST_F(ImageManagerTest, AnAddedDecoderIsAskedFirst) {
  // kA gets WebP bytes and kB gets PNG bytes; the completions may land in either order, so results
  // are matched by URL.
  cache_->decoders()->addDecoder(std::make_shared<MarkingDecoder>());
  std::vector<Result> results;
  manager_->loadImageWithURL_options_completed(kA, 0, record(&results));
  manager_->loadImageWithURL_options_completed(kB, 0, record(&results));
  settle();
  transport_.answer(kA, webpLossless(2, 2, false));
  transport_.answer(kB, png(2, 2, false));
  settle();
  ASSERT_EQ(results.size(), 2u);
  const auto& webp = results[0].url == kA ? results[0] : results[1];
  const auto& other = results[0].url == kA ? results[1] : results[0];
  ASSERT_TRUE(webp.error);
  // The error carries the added decoder's domain rather than a built-in code, and the PNG still
  // decodes through the built-in decoders.
  EXPECT_EQ(webp.error->domain, "AppWebP");
  EXPECT_NE(other.image, nullptr);
}

}  // namespace
