/*
 * Tests NSDateFormatter formatting and parsing in named time zones. Cases set the process-wide
 * default zone, which TearDown resets.
 */
#include "platform/foundation/NSDateFormatter.h"

#include <gtest/gtest.h>

#include "platform/foundation/NSTimeZone.h"

namespace {

class NSDateFormatterTest : public ::testing::Test {
 protected:
  void TearDown() override { NSTimeZone::resetDefaultTimeZone(); }
};

TEST_F(NSDateFormatterTest, PatternsOfTheTimestampRangesInAChosenZone) {
  // hh is the 12-hour clock, so midnight shows as 12 and 13:05:09 as 01:05:09; 1798761599 falls on
  // 2026/12/31 in UTC but on 2027/01/01 in Shanghai, which is eight hours ahead.
  const struct {
    const char* zone;
    const char* pattern;
    double date;
    const char* expected;
  } cases[] = {
      {"UTC", "yyyy/MM/dd hh:mm:ss", 0, "1970/01/01 12:00:00"},
      {"UTC", "yyyy/MM/dd hh:mm:ss", 3600, "1970/01/01 01:00:00"},
      {"UTC", "hh:mm:ss", 13 * 3600 + 5 * 60 + 9, "01:05:09"},
      {"UTC", "yyyy/MM/dd", 1798761599, "2026/12/31"},
      {"Asia/Shanghai", "yyyy/MM/dd hh:mm:ss", 0, "1970/01/01 08:00:00"},
      {"Asia/Shanghai", "yyyy/MM/dd", 1798761599, "2027/01/01"},
      {"UTC", "yyyy/MM/dd", -86400, "1969/12/31"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(NSTimeZone::setDefaultTimeZone(c.zone));
    auto formatter = NSDateFormatter::init();
    formatter->setDateFormat(c.pattern);
    // A new formatter takes the default zone set just above.
    EXPECT_EQ(formatter->timeZone(), c.zone);
    EXPECT_EQ(formatter->stringFromDate(c.date), c.expected) << c.zone << " " << c.pattern << " " << c.date;
  }
}

TEST_F(NSDateFormatterTest, ZoneNamesAreChecked) {
  EXPECT_FALSE(NSTimeZone::setDefaultTimeZone("Mars/Olympus"));
  EXPECT_TRUE(NSTimeZone::isKnownTimeZone(NSTimeZone::defaultTimeZoneName())) << "the system's zone, or UTC";
  auto formatter = NSDateFormatter::init();
  EXPECT_TRUE(formatter->setTimeZone("UTC"));
  // A rejected zone leaves the formatter's earlier zone in place.
  EXPECT_FALSE(formatter->setTimeZone("Nowhere"));
  EXPECT_EQ(formatter->timeZone(), "UTC");
}

TEST_F(NSDateFormatterTest, ParsesWhatItFormats) {
  auto formatter = NSDateFormatter::init();
  formatter->setTimeZone("Asia/Shanghai");
  formatter->setDateFormat("yyyy-MM-dd HH:mm:ss");
  // HH is the 24-hour clock; 08:00 in Shanghai is midnight UTC, one second after the last instant
  // in the first test's table.
  EXPECT_EQ(formatter->dateFromString("2027-01-01 08:00:00"), 1798761600.0);
  EXPECT_EQ(formatter->dateFromString("yesterday"), std::nullopt);
}

}  // namespace
