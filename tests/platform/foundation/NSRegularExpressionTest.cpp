/*
 * Checks the regular expression wrapper: ranges reported in UTF-16 units, capture groups, the
 * case-insensitive option, template replacement, whole-text matching and errors for malformed
 * patterns. rangesOf reduces match results to their ranges so that whole lists can be compared at
 * once.
 */
#include "platform/foundation/NSRegularExpression.h"

#include <gtest/gtest.h>

namespace {

std::vector<NSRange> rangesOf(const std::vector<NSTextCheckingResult>& results) {
  std::vector<NSRange> out;
  for (const auto& r : results) out.push_back(r.range);
  return out;
}

TEST(NSRegularExpression, MatchRangesCountUTF16Units) {
  const auto emoji = NSRegularExpression::regularExpressionWithPattern_options_error(
      R"(\[[a-zA-Z0-9_]+\])", NSRegularExpressionCaseInsensitive);
  ASSERT_TRUE(emoji);
  const std::string text = "\U0001F600[smile]中文[cry_2][bad-name]";
  // The emoji takes two UTF-16 units, so [smile] starts at 2; with 7 more for [smile] and 2 for
  // the two Chinese characters, [cry_2] starts at 11; [bad-name] fails because - is not in the
  // class.
  EXPECT_EQ(rangesOf(emoji->matchesInString(text)), (std::vector<NSRange>{{2, 7}, {11, 7}}));
  EXPECT_EQ(emoji->numberOfMatchesInString(text), 2u);
  EXPECT_EQ(emoji->firstMatchInString("none here"), std::nullopt);
  EXPECT_EQ(emoji->stringByReplacingMatchesInString_withTemplate(text, "<>"), "\U0001F600<>中文<>[bad-name]");
}

TEST(NSRegularExpression, GroupsAndCaseOption) {
  const auto re = NSRegularExpression::regularExpressionWithPattern_options_error("(@)(\\w+)|(#)", 0);
  ASSERT_TRUE(re);
  const auto first = re->firstMatchInString("hi @Tom");
  ASSERT_TRUE(first);
  // Four ranges: the whole match plus the three groups in the pattern.
  EXPECT_EQ(first->numberOfRanges(), 4u);
  // Group 2 matches the word after @, which starts at 4 and is 3 units long.
  EXPECT_EQ(first->rangeAtIndex(2), (NSRange{4, 3}));
  EXPECT_EQ(first->rangeAtIndex(3), (NSRange{NSNotFound, 0})) << "a group that took no part";
  // An index past the last group also yields NSNotFound with length 0 rather than failing.
  EXPECT_EQ(first->rangeAtIndex(9), (NSRange{NSNotFound, 0}));

  const auto sensitive = NSRegularExpression::regularExpressionWithPattern_options_error("abc", 0);
  const auto insensitive =
      NSRegularExpression::regularExpressionWithPattern_options_error("abc", NSRegularExpressionCaseInsensitive);
  EXPECT_EQ(sensitive->numberOfMatchesInString("ABC abc"), 1u);
  EXPECT_EQ(insensitive->numberOfMatchesInString("ABC abc"), 2u);
}

TEST(NSRegularExpression, WholeTextMatches) {
  const std::tuple<const char*, const char*, bool> cases[] = {
      {"13800138000", "1[0-9]{10}", true},
      {"138001380001", "1[0-9]{10}", false},
      {"x13800138000", "1[0-9]{10}", false},
      {"", "1[0-9]{10}", false},
      {"abc", "[", false},
  };
  for (const auto& [text, pattern, expected] : cases) {
    EXPECT_EQ(NSRegularExpression::evaluateWholeMatch(text, pattern), expected) << text << " ~ " << pattern;
  }
}

TEST(NSRegularExpression, MalformedPatternIsAnError) {
  NSError error;
  EXPECT_EQ(NSRegularExpression::regularExpressionWithPattern_options_error("(unclosed", 0, &error), nullptr);
  // The error text quotes the pattern it rejected.
  EXPECT_NE(error.localizedDescription.find("(unclosed"), std::string::npos) << error.localizedDescription;
}

}  // namespace
