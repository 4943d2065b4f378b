// The one cap and backspace of typed text: lengths in UTF-16 units, cuts and
// deletions only between user-perceived characters.

#include "app/base/util/TextCap.h"

#include <gtest/gtest.h>

#include "platform/foundation/Text.h"

namespace {

// UTF-16 surrogate ranges: a high (leading) unit is D800 to DBFF, and a low (trailing) unit is
// DC00 to DFFF.
bool isHigh(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLow(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Whether the text is whole: valid UTF-8 without a replacement character (a
// cut half of a pair becomes U+FFFD) and no lone surrogate.
bool isWhole(const std::string& text) {
  // Searches for the UTF-8 bytes of U+FFFD, which is what a split pair becomes when converted
  // back.
  if (!Text::isValidUTF8(text) || text.find("\xEF\xBF\xBD") != std::string::npos) return false;
  const std::u16string units = Text::toUTF16(text);
  for (std::size_t i = 0; i < units.size(); ++i) {
    // A high unit must be followed by a low one, and a low unit must be preceded by a high one;
    // either failing means a pair was split.
    if (isHigh(units[i]) && (i + 1 >= units.size() || !isLow(units[i + 1]))) return false;
    if (isLow(units[i]) && (i == 0 || !isHigh(units[i - 1]))) return false;
  }
  return true;
}

const std::string kFamily = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";  // 👨‍👩‍👧, 8 units
const std::string kHeart = "\xE2\x9D\xA4\xEF\xB8\x8F";  // ❤️ (U+2764 U+FE0F), 2 units
const std::string kThumbTone = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";  // 👍🏽, 4 units
const std::string kGrin = "\xF0\x9F\x98\x80";  // 😀, 2 units
const std::string kSun = "\xE2\x98\x80";  // ☀ (U+2600), 1 unit
const std::string kAccent = "e\xCC\x81";  // e + combining acute, 2 units

TEST(TextCapTest, CapsNeverCutInsideACharacter) {
  const struct {
    const char* what;
    std::string text;
    std::size_t cap;
    std::string expected;
  } cases[] = {
      {"ASCII within the cap", "hello", 5, "hello"},
      {"ASCII cut", "hello world", 5, "hello"},
      {"cap 0", "abc", 0, ""},
      {"empty text", "", 3, ""},
      {"CJK cut", "一二三四五六", 4, "一二三四"},
      {"a pair that would be split goes whole", "一二三四五六七八九十甲乙" + kGrin, 13, "一二三四五六七八九十甲乙"},
      {"a pair that fits stays", "一二三四五六七八九十甲乙" + kGrin, 14, "一二三四五六七八九十甲乙" + kGrin},
      {"a variation selector stays with its emoji", "ab" + kHeart, 3, "ab"},
      {"an emoji with its selector fits", "ab" + kHeart + "c", 4, "ab" + kHeart},
      {"a skin tone stays with its hand", "a" + kThumbTone, 3, "a"},
      {"a ZWJ family is never cut", "a" + kFamily, 5, "a"},
      {"a ZWJ family that fits stays", "a" + kFamily + "b", 9, "a" + kFamily},
      {"a combining accent stays with its letter", "caf" + kAccent, 4, "caf"},
      {"a BMP symbol is one unit", "a" + kSun + "b", 2, "a" + kSun},
  };
  for (const auto& c : cases) {
    // For example, twelve CJK characters are 12 units and the grinning face adds 2. A cap of 13
    // would keep only half of the pair, so the whole emoji is dropped. Likewise, "ab" plus the
    // heart is 4 units, and a cap of 3 falls between the heart and its selector.
    const std::string result = TextCap::capped(c.text, c.cap);
    EXPECT_EQ(result, c.expected) << c.what;
    // Text::length counts UTF-16 units, so the result may fall short of the cap but must never
    // exceed it.
    EXPECT_LE(Text::length(result), c.cap) << c.what;
    EXPECT_TRUE(isWhole(result)) << c.what;
  }
}

TEST(TextCapTest, BackspaceDeletesOneWholeCharacter) {
  const struct {
    const char* what;
    std::string text;
    unsigned long cursor;
    std::string expected;
    unsigned long expectedCursor;
  } cases[] = {
      {"ASCII at the end", "abc", 3, "ab", 2},
      {"ASCII in the middle", "abc", 2, "ac", 1},
      {"a BMP symbol after a letter goes alone", "a" + kSun, 2, "a", 1},
      {"CJK", "一二三", 3, "一二", 2},
      {"a surrogate pair goes whole", "a" + kGrin, 3, "a", 1},
      {"a cursor inside a pair takes the pair", "a" + kGrin + "b", 2, "ab", 1},
      {"an emoji with its selector goes whole", "a" + kHeart, 3, "a", 1},
      {"an emoji with its skin tone goes whole", "a" + kThumbTone, 5, "a", 1},
      {"a ZWJ family goes whole", "x" + kFamily + "y", 9, "xy", 1},
      {"a letter with its accent goes whole", "caf" + kAccent, 5, "caf", 3},
      {"a cursor past the end is clipped", "ab", 10, "a", 1},
  };
  for (const auto& c : cases) {
    // The cursor counts UTF-16 units. In "x" + family + "y", cursor 9 sits just after the 8-unit
    // family, which goes whole, leaving the cursor at 1. Cursor 2 in "a" + grin + "b" sits between
    // the pair's halves, so the pair goes and the cursor returns to 1.
    const auto deletion = TextCap::deleteBackward(c.text, c.cursor);
    ASSERT_TRUE(deletion) << c.what;
    EXPECT_EQ(deletion->text, c.expected) << c.what;
    EXPECT_EQ(deletion->cursor, c.expectedCursor) << c.what;
    EXPECT_TRUE(isWhole(deletion->text)) << c.what;
  }
  // With nothing before the cursor, whether the text is empty or the cursor is 0, no deletion is
  // returned rather than the unchanged text.
  EXPECT_FALSE(TextCap::deleteBackward("", 0));
  EXPECT_FALSE(TextCap::deleteBackward("abc", 0));
}

}  // namespace
