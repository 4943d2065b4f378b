// Share thumbnails from what the image cache already holds, count texts cut
// to 万 and 亿, and server timestamps.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/base/server/PublicMethod.h"
#include "platform/image/ImageCache.h"
#include "platform/image/ImageManager.h"
#include "platform/image/UIImage.h"

namespace {

// The address without any style suffix. Cache keys are made by appending suffixes such as
// "!w720.webp".
const std::string kBase = "http://img.test/sample/works/3-1.jpg";

std::shared_ptr<UIImage> solid(std::size_t width, std::size_t height) {
  // A solid RGB image filled with width * height * 3 bytes of value 90, used as cache content.
  return UIImage::imageWithPixels(width, height, CGPixelFormat::RGB8, Bytes(width * height * 3, 90));
}

class ThumbnailTest : public ::testing::Test {
 protected:
  // The memory cache belongs to the process-wide shared manager, so it is emptied after each test
  // to keep entries from reaching other tests.
  void TearDown() override { cache()->clearMemory(); }
  static std::shared_ptr<ImageCache> cache() { return ImageManager::sharedManager()->imageCache(); }
};

TEST_F(ThumbnailTest, LooksUpWhatTheCacheHoldsForBothVariants) {
  enum class Expect { Fallback, AsCached, Scaled };
  enum class Variant { Share, Plain };
  // Each case lists the suffixes stored under kBase and the kind of result expected. Order
  // matters: the AsCached check compares against the last key stored.
  const struct {
    const char* name;
    Variant variant;
    std::vector<const char*> cached;
    Expect expect;
  } cases[] = {
      {"share: nothing cached", Variant::Share, {}, Expect::Fallback},
      {"share: the square only", Variant::Share, {"!168x168.webp"}, Expect::AsCached},
      {"share: the 720 only", Variant::Share, {"!w720.webp"}, Expect::Scaled},
      {"share: the 1080 only", Variant::Share, {"!w1080.webp"}, Expect::Scaled},
      {"share: the shared JPEG only", Variant::Share, {"!w720.jpg"}, Expect::Scaled},
      {"share: the square wins over the 720", Variant::Share, {"!w720.webp", "!168x168.webp"}, Expect::AsCached},
      {"share: plain keys are not share keys", Variant::Share, {"!p168", "!p350"}, Expect::Fallback},
      {"plain: nothing cached", Variant::Plain, {}, Expect::Fallback},
      {"plain: the square only", Variant::Plain, {"!p168"}, Expect::AsCached},
      {"plain: the 350 only", Variant::Plain, {"!p350"}, Expect::Scaled},
      {"plain: the 1080 only", Variant::Plain, {"!P1080"}, Expect::Scaled},
      // What the address builders make is found as well.
      {"plain: the built square only", Variant::Plain, {"!168x168.webp"}, Expect::AsCached},
      {"plain: the built 720 only", Variant::Plain, {"!w720.webp"}, Expect::Scaled},
      {"plain: the built share JPEG only", Variant::Plain, {"!w720.jpg"}, Expect::Scaled},
  };
  const CGSize size = CGSizeMake(50, 40);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied for each case, so an earlier case's keys cannot satisfy a later lookup.
    cache()->clearMemory();
    std::shared_ptr<UIImage> stored;
    for (const char* suffix : c.cached) {
      // stored ends up holding the last image put in the cache; the Scaled branch checks that the
      // result is a new object and not this one.
      stored = solid(168, 168);
      cache()->storeImage_forKey_toDisk(stored, kBase + suffix, false);
    }
    // Every case asks with the same "!w720.webp" address; only which keys under kBase are cached
    // changes the outcome.
    const std::string address = kBase + "!w720.webp";
    const auto thumbnail = c.variant == Variant::Share
                               ? PublicMethod::getThumbNailImageFromBufferShareURL_withSize(address, size)
                               : PublicMethod::getThumbNailImageFromBufferURL_withSize(address, size);
    ASSERT_TRUE(thumbnail);
    switch (c.expect) {
      case Expect::Fallback:
        // Fallback: the bundled image named "180", at 180 x 180, whatever size was asked for.
        EXPECT_EQ(thumbnail->name(), "180");
        EXPECT_EQ(thumbnail->size(), CGSizeMake(180, 180));
        break;
      case Expect::AsCached:
        // AsCached: the very object stored under the last key, returned at 168 x 168 even though
        // 50 x 40 was asked. For example, in "the square wins over the 720" the last key is
        // "!168x168.webp".
        EXPECT_EQ(thumbnail, cache()->imageFromMemoryCacheForKey(kBase + c.cached.back()));
        EXPECT_EQ(thumbnail->size(), CGSizeMake(168, 168));
        break;
      case Expect::Scaled:
        EXPECT_NE(thumbnail, stored);
        // Scaled: a new image drawn at exactly the requested 50 x 40.
        EXPECT_EQ(thumbnail->size(), size);
        break;
    }
  }
}

TEST_F(ThumbnailTest, APictureShownThroughAnyBuiltAddressIsFoundForSharing) {
  const std::string path = "sample/works/9-1.jpg";
  using Builder = std::optional<std::string> (*)(std::string_view);
  const Builder shown[] = {&PublicMethod::getImageP168AddressWithSuburl, &PublicMethod::getImageP720AddressWithSuburl,
                           &PublicMethod::getImageP1080AddressWithSuburl, &PublicMethod::getImageP350AddressWithSuburl};
  const Builder asked[] = {&PublicMethod::getImageP720AddressShareWithSuburl,
                           &PublicMethod::getImageP720AddressWithSuburl, &PublicMethod::getImageP350AddressWithSuburl};
  // Four display builders crossed with three asking builders make 12 pairs. For each pair, an
  // image cached under the displayed address must be found when asking through the other builder.
  for (const Builder show : shown) {
    for (const Builder ask : asked) {
      cache()->clearMemory();
      const auto displayed = show(path);
      ASSERT_TRUE(displayed);
      SCOPED_TRACE(*displayed);
      cache()->storeImage_forKey_toDisk(solid(168, 168), *displayed, false);
      // Both the one-argument lookup and the sized lookup must avoid the "180" fallback.
      EXPECT_NE(PublicMethod::getThumbNailImageFromBufferURL(ask(path))->name(), "180");
      EXPECT_NE(PublicMethod::getThumbNailImageFromBufferURL_withSize(ask(path), {50, 50})->name(), "180");
    }
  }
}

TEST_F(ThumbnailTest, AddressesAreCutAtTheirFirstStyleMark) {
  cache()->storeImage_forKey_toDisk(solid(168, 168), kBase + "!168x168.webp", false);
  cache()->storeImage_forKey_toDisk(solid(720, 540), "http://img.test/b.jpg!w720.webp", false);
  // All three addresses reach the square cached under kBase + "!168x168.webp". Everything from the
  // first "!" onward is dropped before the share keys are built, so "!a!b" behaves like no suffix.
  for (const std::string& address : {kBase, kBase + "!w720.jpg", kBase + "!a!b"}) {
    SCOPED_TRACE(address);
    EXPECT_EQ(PublicMethod::getThumbNailImageFromBufferShareURL_withSize(address, {10, 10})->size(),
              CGSizeMake(168, 168));
  }
  // The one-argument lookup is the share lookup at 90 x 90.
  EXPECT_EQ(PublicMethod::getThumbNailImageFromBufferURL("http://img.test/b.jpg")->size(), CGSizeMake(90, 90));
  // An absent address and an empty one both give the "180" fallback from either lookup.
  for (const std::optional<std::string>& none : {std::optional<std::string>(), std::optional<std::string>("")}) {
    EXPECT_EQ(PublicMethod::getThumbNailImageFromBufferURL(none)->name(), "180");
    EXPECT_EQ(PublicMethod::getThumbNailImageFromBufferURL_withSize(none, {10, 10})->name(), "180");
  }
}

// The cases show how counts are cut. 10000 becomes "1.0万". 99999 becomes "9.9万" because the digit
// is cut off, not rounded. 123456 becomes "12万" with no decimal once there are two or more leading
// digits. The same rules apply to 亿 from 100000000 up. Empty text stays empty, while a missing
// count gives "0".
TEST(CountTextTest, CutsTo10ThousandsAndHundredMillions) {
  const struct {
    std::optional<std::string> count;
    std::string shown;
  } cases[] = {
      {"0", "0"},
      {"9999", "9999"},
      {"10000", "1.0万"},
      {"99999", "9.9万"},
      {"123456", "12万"},
      {"99999999", "9999万"},
      {"100000000", "1.0亿"},
      {"999999999", "9.9亿"},
      {"1234567890", "12亿"},
      {"", ""},
      {std::nullopt, "0"},
      // A missing count read as the platform's nil text counts as nothing.
      {"(null)", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count.value_or("nothing"));
    EXPECT_EQ(PublicMethod::getSuffixStringNum(c.count), c.shown);
  }
}

// The cases show how timestamps are read. Text that does not start with a number, including empty
// text, gives 0. Leading spaces are skipped and reading stops at the first non-digit, so " 12abc"
// gives 12. A fractional part is kept.
TEST(DateTest, TimestampTextsAreSecondsSince1970) {
  const struct {
    const char* text;
    double seconds;
  } cases[] = {
      {"0", 0},
      {"abc", 0},
      {"", 0},
      {"1700000000", 1700000000},
      {"1700000000.25", 1700000000.25},
      {"4102444800", 4102444800},
      {" 12abc", 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Exact equality works here because each expected value, including the .25 fraction, is
    // exactly representable as a double.
    EXPECT_EQ(PublicMethod::dateFromTimeStamp(c.text), c.seconds);
  }
}

}  // namespace
