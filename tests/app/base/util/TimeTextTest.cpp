/*
 * Checks TimeText's three readings of reply text. shown() trims a time-like string and blanks
 * placeholders and non-times. moment() accepts only a positive plain number of seconds up to a
 * ceiling. span() joins the ends that pass the time check with a separator. The first test also
 * runs the shared TimeCases records through Reading::plain, so the reading rule and the formatter
 * are checked together.
 */
#include "app/base/util/TimeText.h"

#include <gtest/gtest.h>

#include "app/base/model/ReadingRules.h"
#include "tests/app/base/TimeCases.h"

namespace {

// The formatted times, as the records read them from a reply, then shown.
TEST(TimeTextTest, AFormattedTimeShowsOnlyWhenItIsATime) {
  // Each shared case is stored in a fresh record under "t", so its value reaches shown() by the
  // same Reading::plain path a reply field takes.
  for (const auto& c : TimeCases::formatted()) {
    Value record = Value::object();
    TimeCases::put(record, "t", c);
    EXPECT_EQ(TimeText::shown(Reading::plain(record, "t")), c.shown) << c.name;
  }
  // These strings go straight to shown(). Spaces around a time are trimmed. Placeholder words,
  // negative or fractional numbers, "00:00" and the day 1970-01-01 give empty text, while
  // 1970-01-02 is kept.
  const struct {
    const char* sent;
    const char* shown;
  } more[] = {
      {" 3小时前 ", "3小时前"}, {"昨天", "昨天"},     {"昨天 12:30", "昨天 12:30"}, {"04-28", "04-28"},
      {"null", ""},            {"NULL", ""},         {"undefined", ""},           {"-1", ""},
      {"2.5", ""},             {"00:00", ""},        {"1970-01-01", ""},          {"1970-01-02", "1970-01-02"},
      {"\n", ""},              {"刚刚过去", ""},
  };
  for (const auto& c : more) EXPECT_EQ(TimeText::shown(c.sent), c.shown) << c.sent;
}

// Spaces around the number and a fraction are allowed, and 1 is accepted while 0 and 0.0 are not.
// 253402300799 passes but one more fails, as do trailing letters, exponent notation, inf and nan.
TEST(TimeTextTest, AMomentIsAWholeNumberOfSecondsAboveZero) {
  const struct {
    const char* sent;
    std::optional<NSTimeInterval> moment;
  } cases[] = {
      {"1718000000", 1718000000},  {" 1718000000 ", 1718000000}, {"1718000000.5", 1718000000.5},
      {"1", 1},                    {"253402300799", 253402300799},
      {"", std::nullopt},          {"(null)", std::nullopt},     {"abc", std::nullopt},
      {"0", std::nullopt},         {"0.0", std::nullopt},        {"-60", std::nullopt},
      {"12abc", std::nullopt},     {"1e9", std::nullopt},        {"inf", std::nullopt},
      {"nan", std::nullopt},       {"253402300800", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(TimeText::moment(c.sent), c.moment) << c.sent;
  // An absent text, not only an empty one, gives no moment.
  EXPECT_EQ(TimeText::moment(std::optional<std::string>()), std::nullopt);
}

TEST(TimeTextTest, ASpanShowsTheEndsThatAreTimes) {
  using Text = std::optional<std::string>;
  // Each end is checked on its own. A failing end becomes empty but the separator stays, as
  // "2015-03-01--" shows, and only two failing ends blank the whole span.
  const struct {
    Text start, end;
    const char* shown;
  } cases[] = {
      {"2015-03-01", "2015-03-31", "2015-03-01--2015-03-31"},
      {"2015-03-01", "(null)", "2015-03-01--"},
      {std::nullopt, "2015-03-31", "--2015-03-31"},
      {"(null)", "", ""},
      {std::nullopt, std::nullopt, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TimeText::span(c.start, c.end, "--"), c.shown);
}

}  // namespace
