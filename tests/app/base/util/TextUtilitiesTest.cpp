// Trimming and blank tests, timestamp spans, colours from 0-255 values and
// from a seed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/base/util/Additions.h"
#include "app/base/util/RandomColor.h"
#include "app/base/util/TimeStamp.h"
#include "app/base/util/intRGB.h"
#include "platform/foundation/NSTimeZone.h"

namespace {

// The third case ends with U+3000, the ideographic space, which isEmpty and trim must treat as
// blank like tab and newline.
TEST(TextUtilitiesTest, BlankTextsAndTrimming) {
  const struct {
    const char* text;
    bool empty;
    const char* trimmed;
  } cases[] = {
      {"", true, ""},
      {"  \n", true, ""},
      {"\t\r\n\u3000", true, ""},
      {" a ", false, "a"},
      {"\n 小 明 \n", false, "小 明"},
      {"[smile]", false, "[smile]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << '"' << c.text << '"');
    EXPECT_EQ(Additions::isEmpty(c.text), c.empty);
    EXPECT_EQ(Additions::trim(c.text), c.trimmed);
  }
}

class TimeStampTest : public ::testing::Test {
 protected:
  // Each test sets the process's default time zone. Resetting it here still runs when an ASSERT
  // stops a test early, so later tests see the original zone.
  void TearDown() override { NSTimeZone::resetDefaultTimeZone(); }
};

TEST_F(TimeStampTest, SpansInTheDeviceTimeZone) {
  const struct {
    const char* zone;
    const char* start;
    const char* end;
    const char* dates;
    const char* times;
    const char* both;
  } cases[] = {
      // "hh" is the 12-hour clock without a marker: midnight shows as 12.
      {"UTC", "0", "3600", "1970/01/01 - 1970/01/01", "12:00:00 - 01:00:00",
       "1970/01/01 12:00:00 - 1970/01/01 01:00:00"},
      {"Asia/Shanghai", "0", "50400", "1970/01/01 - 1970/01/01", "08:00:00 - 10:00:00",
       "1970/01/01 08:00:00 - 1970/01/01 10:00:00"},
      // Past 2038: read as 64-bit numbers, not wrapped to 1901.
      {"UTC", "2147483648", "4102444800", "2038/01/19 - 2100/01/01", "03:14:08 - 12:00:00",
       "2038/01/19 03:14:08 - 2100/01/01 12:00:00"},
      {"UTC", "abc", "", "1970/01/01 - 1970/01/01", "12:00:00 - 12:00:00",
       "1970/01/01 12:00:00 - 1970/01/01 12:00:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.zone << " " << c.start << " " << c.end);
    // For Asia/Shanghai at UTC+8, timestamp 0 reads 08:00. 50400 seconds is 14 hours, giving
    // 22:00, which the 12-hour clock shows as 10:00. Non-numeric and empty timestamps read as 0.
    ASSERT_TRUE(NSTimeZone::setDefaultTimeZone(c.zone));
    EXPECT_EQ(TimeStamp::DateFromTimestamp_endTimestamp(c.start, c.end), c.dates);
    EXPECT_EQ(TimeStamp::TimeFromTimestamp_endTimestamp(c.start, c.end), c.times);
    EXPECT_EQ(TimeStamp::DateAndTimeFromTimestamp_endTimestamp(c.start, c.end), c.both);
  }
}

TEST(ColourTest, FromComponentsOf255) {
  EXPECT_EQ(intRGB::colorWithRed_Green_Blue_Alpha(255, 0, 0, 255), UIColor::redColor());
  const UIColor halfGreen = intRGB::colorWithRed_Green_Blue_Alpha(153, 199, 51, 128);
  // Components are divided by 255: green is exactly 199 / 255, and alpha 128 / 255 is about 0.502.
  EXPECT_DOUBLE_EQ(halfGreen.green, 199 / 255.0);
  EXPECT_NEAR(halfGreen.alpha, 0.5, 0.01);
}

TEST(ColourTest, SeededColourRepeatsAndLeavesTheSharedGeneratorAlone) {
  for (const std::uint32_t seed : {0u, 1u, 42u, 4294967295u}) {
    SCOPED_TRACE(seed);
    srandom(seed);
    // Reference colour: the C library generator is seeded with the same seed, and its next three
    // draws are divided by 2^31 - 1 for red, green and blue.
    const double r = random() / 2147483647.0;
    const double g = random() / 2147483647.0;
    const double b = random() / 2147483647.0;
    EXPECT_EQ(RandomColor::randomColorWithAlpha_seed(0.7, seed), UIColor::colorWithRed_green_blue_alpha(r, g, b, 0.7));
  }
  srandom(99);
  const long expected = random();
  srandom(99);
  RandomColor::randomColorWithAlpha_seed(1, 5);
  // Records the draw that follows seeding with 99, then reseeds. Calling randomColorWithAlpha_seed
  // in between must leave the shared sequence where it was.
  EXPECT_EQ(random(), expected);
}

}  // namespace
