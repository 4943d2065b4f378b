// Downloads over real HTTP from the loopback server.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/foundation/RunLoop.h"
#include "platform/image/ImageManager.h"
#include "platform/image/UIImage.h"
#include "tests/platform/image/ImageFixtures.h"
#include "tests/platform/image/ImageTestSupport.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/Patience.h"

namespace {

namespace fs = std::filesystem;

class ImageDownloaderTest : public ::testing::Test {
 protected:
  // ImageDownloader::create() gets no transport here, so loads go over real HTTP; the disk cache
  // lives in a per-process folder that TearDown removes.
  void SetUp() override {
    setMainThreadToCurrent();
    folder_ = fs::temp_directory_path() / ("image-download-" + std::to_string(::getpid()));
    ImageCachePolicy policy;
    policy.diskPath = folder_.string();
    manager_ = ImageManager::create(ImageCache::create(policy, ImageDecoders::withBuiltIns()), ImageDownloader::create());
  }
  void TearDown() override { fs::remove_all(folder_); }

  struct Outcome {
    bool done = false;
    std::shared_ptr<UIImage> image;
    std::optional<NSError> error;
  };
  // Starts a load and runs the run loop until its completion fires or kPatienceSeconds pass, then
  // returns whatever the completion recorded.
  Outcome load(const std::string& url) {
    Outcome outcome;
    manager_->loadImageWithURL_options_completed(
        url, 0, [&](std::shared_ptr<UIImage> image, const NSError* error, ImageCacheType, const std::string&) {
          // A null error pointer leaves the outcome's error empty; otherwise the error is copied
          // in.
          outcome = {true, std::move(image), error ? std::optional<NSError>(*error) : std::nullopt};
        });
    EXPECT_TRUE(RunLoopTesting::waitUntil([&] { return outcome.done; }, kPatienceSeconds));
    return outcome;
  }

  ImageSettingsScope settings_;
  fs::path folder_;
  std::shared_ptr<ImageManager> manager_;
};

TEST_F(ImageDownloaderTest, FetchesDecodesAndReportsHTTPFailures) {
  LoopbackServer server;
  server.serve("/p/1.jpg!w720.webp", ImageFixtures::webpLossless(9, 4, false), "image/webp");
  // The 500 reply still carries valid JPEG bytes, so only the status can make it fail.
  server.serve("/p/2.jpg!w720.jpg", LoopbackServer::Reply::bytes(ImageFixtures::jpeg(4, 4), "image/jpeg").withStatus(500));

  const auto ok = load(server.imageHost() + "/p/1.jpg!w720.webp");
  ASSERT_NE(ok.image, nullptr) << (ok.error ? ok.error->description() : "");
  EXPECT_EQ(ok.image->size(), CGSizeMake(9, 4));

  // A path the server never registered and a 500 reply both come back as
  // NSURLErrorBadServerResponse with no image.
  for (const std::string path : {"/p/missing.webp", "/p/2.jpg!w720.jpg"}) {
    const auto failed = load(server.imageHost() + path);
    EXPECT_EQ(failed.image, nullptr);
    ASSERT_TRUE(failed.error);
    EXPECT_EQ(failed.error->domain, NSURLErrorDomain);
    EXPECT_EQ(failed.error->code, NSURLErrorBadServerResponse);
  }
}

TEST_F(ImageDownloaderTest, AnUnreachableHostIsAConnectionFailureNotRemembered) {
  // The server is destroyed at the end of this block, so its port is known but nothing is left
  // listening on it.
  int port = 0;
  {
    LoopbackServer closed;
    port = closed.port();
  }
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/a.webp";
  const auto failed = load(url);
  ASSERT_TRUE(failed.error);
  EXPECT_EQ(failed.error->domain, NSURLErrorDomain);
  // A connection failure is not recorded as a failed address, so a later load may try again.
  EXPECT_FALSE(manager_->isFailedURL(url));
}

}  // namespace
