/*
 * Tests the Text functions, which take UTF-8 strings but count, index and report ranges in UTF-16
 * code units. Cases cover lengths, indexing and cutting, where a cut through a surrogate pair
 * leaves U+FFFD so results stay valid UTF-8, search with case, diacritic and backwards options,
 * replacing, splitting and trimming, locale-independent case mapping, whole grapheme clusters with
 * their UTF-16 ranges, collation, and UTF-16 conversion. The UTF-16 overload of the cluster lookup
 * is checked against the UTF-8 one at every index.
 */
#include "platform/foundation/Text.h"

#include <gtest/gtest.h>

namespace {

using namespace Text;

// A code point above U+FFFF, so it needs a surrogate pair.
const std::string kGrinning = "\U0001F600";  // two UTF-16 units
const std::string kReplacement = "\uFFFD";

TEST(TextLength, CountsUTF16Units) {
  // Characters in the basic plane count one unit each, so the two CJK characters give 2; an accent
  // counts apart from its letter; each skin-tone emoji is a pair of its own.
  const std::pair<std::string, unsigned long> cases[] = {
      {"", 0},       {"abc", 3},
      {"中文", 2},   {kGrinning, 2},
      {"a" + kGrinning + "b", 4},
      {"\U0001F44D\U0001F3FD", 4},  // thumbs up with a skin tone: two pairs
      {"e\u0301", 2},               // letter and combining accent
      {"\xff", 1},                  // a bad byte reads as one U+FFFD
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(length(text), expected) << text;
}

TEST(TextIndexing, UnitsAndSubstringsIncludingSplitPairs) {
  const std::string text = "a" + kGrinning + "b";
  EXPECT_EQ(characterAtIndex(text, 0), u'a');
  // Indexes 1 and 2 hold the high and low surrogate; index 4 is past the end of the 4 units and
  // gives 0.
  EXPECT_EQ(characterAtIndex(text, 1), 0xD83D);
  EXPECT_EQ(characterAtIndex(text, 2), 0xDE00);
  EXPECT_EQ(characterAtIndex(text, 4), 0);

  // Ranges are in units; a cut through the pair turns its half into U+FFFD; a length of NSNotFound
  // runs to the end.
  const std::pair<NSRange, std::string> cases[] = {
      {{1, 2}, kGrinning},
      {{0, 2}, "a" + kReplacement},  // ends inside the pair
      {{2, 2}, kReplacement + "b"},  // starts inside the pair
      {{0, 100}, text},              // clipped at the end
      {{9, 1}, ""},                  // starts past the end
      {{3, NSNotFound}, "b"},
  };
  for (const auto& [range, expected] : cases) {
    const std::string cut = substringWithRange(text, range);
    EXPECT_EQ(cut, expected) << range.location << "," << range.length;
    EXPECT_TRUE(isValidUTF8(cut));
  }
  // Units 0 to 2 give "a" plus one U+FFFD, which counts as one unit again.
  EXPECT_EQ(length(substringToIndex(text, 2)), 2u) << "a cut half still counts one unit";
  EXPECT_EQ(substringFromIndex(text, 1), kGrinning + "b");
}

TEST(TextSearch, RangesInUTF16WithOptions) {
  const struct {
    std::string text, search;
    unsigned options;
    NSRange expected;
  } cases[] = {
      {"say hello", "hello", 0, {4, 5}},
      {"say hello", "HeLLo", 0, {NSNotFound, 0}},
      {"say hello", "HeLLo", NSCaseInsensitiveSearch, {4, 5}},
      {kGrinning + "abc", "b", 0, {3, 1}},
      {kGrinning + "ÄBC", "äb", NSCaseInsensitiveSearch, {2, 2}},
      {"abab", "ab", NSBackwardsSearch, {2, 2}},
      {"abc", "", 0, {NSNotFound, 0}},
      {"", "a", 0, {NSNotFound, 0}},
      {"#标签#内容", "#", NSBackwardsSearch, {3, 1}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rangeOfString(c.text, c.search, c.options), c.expected) << c.text << " / " << c.search;
  }
  EXPECT_TRUE(containsString("Photo Contest", "contest", NSCaseInsensitiveSearch));
}

TEST(TextSearch, ContainsIgnoringCaseAndDiacritics) {
  // Accents are ignored on either side, CJK text matches by substring, and an empty search gives
  // false.
  const std::tuple<const char*, const char*, bool> cases[] = {
      {"Émile Zola", "emi", true}, {"café", "CAFE", true}, {"cafe", "café", true},
      {"张三丰", "三", true},      {"Zoe", "zoey", false},  {"abc", "", false},
  };
  for (const auto& [text, search, expected] : cases) {
    EXPECT_EQ(containsIgnoringCaseAndDiacritics(text, search), expected) << text << " / " << search;
  }
}

TEST(TextEditing, ReplaceSplitTrim) {
  EXPECT_EQ(stringByReplacingOccurrencesOfString("a<b>c<b>", "<b>", "-"), "a-c-");
  // Replacement runs left to right without overlap: "aaa" gives "b" for the first "aa" and keeps
  // the last "a".
  EXPECT_EQ(stringByReplacingOccurrencesOfString("aaa", "aa", "b"), "ba");
  EXPECT_EQ(stringByReplacingOccurrencesOfString("abc", "", "x"), "abc");

  // Empty parts are kept at either end and between adjacent separators; empty text gives one empty
  // part; an empty separator leaves the text whole.
  const std::tuple<const char*, const char*, std::vector<std::string>> splits[] = {
      {"a##b", "#", {"a", "", "b"}},
      {"#tag#", "#", {"", "tag", ""}},
      {"", "#", {""}},
      {"a,b", "", {"a,b"}},
      {"1, 2, 3", ", ", {"1", "2", "3"}},
  };
  for (const auto& [text, separator, expected] : splits) {
    EXPECT_EQ(componentsSeparatedByString(text, separator), expected) << text;
  }

  // Whitespace here includes the ideographic space, the no-break space and the line separator, not
  // only ASCII blanks.
  const std::pair<std::string, std::string> trims[] = {
      {" a ", "a"}, {"  \n", ""}, {"\t\r\na b\n", "a b"}, {"\u3000全角\u3000", "全角"}, {"\u00a0x\u2028", "x"}, {"", ""},
  };
  for (const auto& [text, expected] : trims) EXPECT_EQ(stringByTrimmingWhitespaceAndNewlines(text), expected) << text;
  // Any characters a caller names; bytes that are no UTF-8 stop the trimming.
  const auto dotsOrBlanks = [](char32_t c) { return c == U'·' || c == U' '; };
  // In the second case the leading dot is trimmed and the bad byte then stops the walk; dots
  // between other characters are never touched.
  const std::pair<std::string, std::string> trimmedOf[] = {
      {"·· 阿青 ·", "阿青"}, {"·\xff·阿青", "\xff·阿青"}, {"阿·青", "阿·青"}, {" · ", ""},
  };
  for (const auto& [text, expected] : trimmedOf) EXPECT_EQ(stringByTrimmingCharacters(text, dotsOrBlanks), expected) << text;

  // Words split on runs of any whitespace, the ideographic space included, and empty words are
  // never returned.
  const std::pair<std::string, std::vector<std::string>> words[] = {
      {" 老周  胶片 ", {"老周", "胶片"}},
      {"老周\u3000胶片", {"老周", "胶片"}},
      {"\t老周\n", {"老周"}},
      {"\u3000 ", {}},
      {"", {}},
  };
  for (const auto& [text, expected] : words) EXPECT_EQ(wordsSeparatedByWhitespace(text), expected) << text;
}

TEST(TextPredicates, PrefixSuffixAsciiCase) {
  EXPECT_TRUE(hasPrefix("wb604918273655://x", "wb604918273655"));
  EXPECT_FALSE(hasPrefix("wb", "wb6"));
  EXPECT_TRUE(hasSuffix("photo.jpg", ".jpg"));
  EXPECT_FALSE(hasSuffix("g", ".jpg"));
  EXPECT_TRUE(canBeConvertedToASCII("abc 123 #@"));
  EXPECT_FALSE(canBeConvertedToASCII("abc中"));
  EXPECT_FALSE(canBeConvertedToASCII("caf\u00e9"));
  // Full case mapping: ß becomes two letters, Ü keeps its mark, CJK is unchanged.
  EXPECT_EQ(uppercaseString("straße ünd 中"), "STRASSE ÜND 中");
  EXPECT_EQ(uppercaseString("istanbul"), "ISTANBUL") << "no Turkish dotted I: locale-independent";
  EXPECT_EQ(lowercaseString("ÀB"), "àb");
}

TEST(TextComposedCharacters, WholeClustersWithTheirUTF16Ranges) {
  const std::string flag = "\U0001F1E8\U0001F1F3";
  const std::string thumbs = "\U0001F44D\U0001F3FD";
  const std::string text = "e\u0301" + thumbs + flag + "a";
  std::vector<std::pair<std::string, NSRange>> seen;
  enumerateComposedCharacterSequences(text, [&](const std::string& c, NSRange r) {
    seen.emplace_back(c, r);
    return true;
  });
  // Each cluster with its unit range: letter and accent 2 units, thumbs with skin tone two pairs
  // so 4, a flag of two regional indicators 4, then "a" at 10.
  const std::vector<std::pair<std::string, NSRange>> expected = {
      {"e\u0301", {0, 2}}, {thumbs, {2, 4}}, {flag, {6, 4}}, {"a", {10, 1}}};
  EXPECT_EQ(seen, expected);

  // An index inside a cluster gives the whole cluster; the index equal to the length gives an
  // empty range there.
  EXPECT_EQ(rangeOfComposedCharacterSequenceAtIndex(text, 3), (NSRange{2, 4}));
  EXPECT_EQ(rangeOfComposedCharacterSequenceAtIndex(text, 10), (NSRange{10, 1}));
  EXPECT_EQ(rangeOfComposedCharacterSequenceAtIndex(text, 11), (NSRange{11, 0}));

  int visits = 0;
  // The callback answers false on its second visit, so the walk ends there.
  enumerateComposedCharacterSequences(text, [&](const std::string&, NSRange) { return ++visits < 2; });
  EXPECT_EQ(visits, 2) << "answering false stops the walk";
}

// The UTF-16 reading finds the same characters as the UTF-8 one at every
// index, lone surrogates (which read as U+FFFD there) included.
TEST(TextComposedCharacters, UTF16TextGivesTheSameRanges) {
  // Holds a high surrogate with no low one after it and a low surrogate standing alone.
  const std::u16string lone = u"a\xD800\u0301b\xDC00";
  const std::u16string texts[] = {u"e\u0301\U0001F44D\U0001F3FD\U0001F1E8\U0001F1F3\U0001F1FA a", lone,
                                  u"\U0001F468\u200D\U0001F469\u200D\U0001F467!", u""};
  for (const std::u16string& text : texts) {
    // Every index up to and including the length is compared, and units spells the text as numbers
    // for the failure message.
    for (unsigned long i = 0; i <= text.size(); ++i) {
      std::string units;
      for (const char16_t u : text) units += std::to_string(static_cast<unsigned>(u)) + " ";
      EXPECT_EQ(rangeOfComposedCharacterSequenceAtIndex(text, i), rangeOfComposedCharacterSequenceAtIndex(fromUTF16(text), i))
          << "index " << i << " of " << units;
    }
  }
}

TEST(TextCollation, RootOrder) {
  // Letters decide first; for the same letters lowercase sorts before uppercase, and "Tom" stays
  // before "tome" because the letters already differ.
  EXPECT_LT(localizedCompare("tina", "Tom"), 0);
  EXPECT_LT(localizedCompare("tom", "Tom"), 0);
  EXPECT_LT(localizedCompare("Tom", "tome"), 0) << "case only breaks ties";
  EXPECT_GT(localizedCompare("zoe", "Adam"), 0);
  EXPECT_EQ(localizedCompare("same", "same"), 0);
}

TEST(TextUTF16, RoundTrip) {
  const std::string text = "中" + kGrinning;
  EXPECT_EQ(toUTF16(text), (std::u16string{u'中', 0xD83D, 0xDE00}));
  EXPECT_EQ(fromUTF16(toUTF16(text)), text);
  // A lone surrogate has no UTF-8 form, so it converts to U+FFFD.
  EXPECT_EQ(fromUTF16(std::u16string{0xD83D}), kReplacement);
  // A lead byte followed by a byte that cannot continue it is no UTF-8.
  EXPECT_FALSE(isValidUTF8("\xc3("));
  EXPECT_FALSE(isValidUTF8("\xed\xa0\x80")) << "an encoded surrogate is not UTF-8";
}

}  // namespace
