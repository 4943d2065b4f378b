#include "app/base/util/CountText.h"

#include <gtest/gtest.h>

#include <climits>

#include "app/base/model/ReadingRules.h"

namespace {

// A count as a reply sends it, read as the records read it, and shown in
// full (a profile's follows) and short (a like count).
TEST(CountRuleTest, ShowsWholeNumbersFromZeroUpAndNothingElse) {
  const struct {
    const char* json;  // the member's value in the reply
    std::string full;
    std::string brief;
  } cases[] = {
      {"0", "0", "0"},
      {"7", "7", "7"},
      {"\"12\"", "12", "12"},
      {"\"007\"", "7", "7"},
      {"9999", "9999", "9999"},
      {"10000", "10000", "1.0万"},
      {"99999", "99999", "9.9万"},
      {"123456", "123456", "12万"},
      {"99999999", "99999999", "9999万"},
      {"100000000", "100000000", "1.0亿"},
      {"999999999", "999999999", "9.9亿"},
      {"1234567890", "1234567890", "12亿"},
      {"9223372036854775807", "9223372036854775807", "92233720368亿"},
      // Too large for 64 bits: shortened from the digits, never clamped.
      {"9223372036854775808", "92233720368亿", "92233720368亿"},
      {"12345678901234567890", "123456789012亿", "123456789012亿"},
      {"99999999999999999999", "999999999999亿", "999999999999亿"},
      {"\"99999999999999999999\"", "999999999999亿", "999999999999亿"},
      // No count: shown as the screen shows an absent one.
      {"-1", "-", "-"},
      {"-7", "-", "-"},
      {"\"-5\"", "-", "-"},
      {"-99999999999999999999", "-", "-"},
      {"\"abc\"", "-", "-"},
      {"1e+30", "-", "-"},
      {"2.5", "-", "-"},
      {"\"2.5\"", "-", "-"},
      {"\"1e3\"", "-", "-"},
      {"\" 12\"", "-", "-"},
      {"\"+3\"", "-", "-"},
      {"\"\"", "-", "-"},
      {"\"(null)\"", "-", "-"},
      {"null", "-", "-"},
      {"[1]", "-", "-"},
      {"{}", "-", "-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const auto reply = parseJSON(std::string(R"({"count":)") + c.json + "}");
    ASSERT_TRUE(reply.has_value());
    const auto read = Reading::plain(*reply, "count");
    EXPECT_EQ(CountText::full(read, "-"), c.full);
    EXPECT_EQ(CountText::brief(read, "-"), c.brief);
    // The value read straight from the reply agrees with the text.
    EXPECT_EQ(CountText::digits((*reply)["count"]).has_value(), c.full != "-");
  }
  EXPECT_EQ(CountText::full(std::nullopt, ""), "");
}

TEST(CountRuleTest, ValuesAndEmptinessFollowTheDigits) {
  EXPECT_EQ(CountText::value("42"), 42);
  EXPECT_EQ(CountText::value("9223372036854775807"), 9223372036854775807LL);
  EXPECT_EQ(CountText::value("9223372036854775808"), std::nullopt);
  EXPECT_EQ(CountText::value("-1"), std::nullopt);
  EXPECT_EQ(CountText::value("abc"), std::nullopt);
  for (const char* empty : {"0", "000", "", "-3", "abc", "1e+30"}) EXPECT_TRUE(CountText::isEmpty(empty)) << empty;
  EXPECT_TRUE(CountText::isEmpty(std::nullopt));
  for (const char* some : {"1", "007", "99999999999999999999"}) EXPECT_FALSE(CountText::isEmpty(some)) << some;
}

// A like taken back or a comment added moves the count on its digits.
TEST(CountRuleTest, MovesACountWithoutGoingBelowZeroOrPastItsDigits) {
  const struct {
    std::optional<std::string> count;
    long long delta;
    std::string moved;
  } cases[] = {
      {"5", 1, "6"},
      {"5", -1, "4"},
      {"1", -1, "0"},
      {"0", -1, "0"},
      {"-7", 1, "1"},
      {"-7", -1, "0"},
      {"abc", 1, "1"},
      {std::nullopt, 1, "1"},
      {"9", 1, "10"},
      {"100", -1, "99"},
      {"9223372036854775807", 1, "9223372036854775808"},
      {"99999999999999999999", 1, "100000000000000000000"},
      {"100000000000000000000", -1, "99999999999999999999"},
      {"3", LLONG_MIN, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count.value_or("nothing") + " " + std::to_string(c.delta));
    EXPECT_EQ(CountText::adding(c.count, c.delta), c.moved);
  }
}

}  // namespace
