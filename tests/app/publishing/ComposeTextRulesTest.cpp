// The compose text rules: the 140-unit limit counted in UTF-16 units, inserts
// at the cursor, removing a deselected tag, the emoji board's delete key, the
// emoji test and the checks and tag text of a work.

#include <gtest/gtest.h>

#include "app/publishing/ComposeTextRules.h"
#include "platform/foundation/Text.h"

namespace {

// ASCII letters are one UTF-16 unit each, so `count` letters are `count` units.
std::string units(std::size_t count, char letter = 'a') { return std::string(count, letter); }

// Four bytes in UTF-8, but it takes two units toward the limit.
const std::string kFace = "\xF0\x9F\x98\x84";  // U+1F604, two UTF-16 units

TEST(ComposeTextRulesTest, TypedChangesKeepTheTextWithin140Units) {
  struct Case {
    const char* name;
    std::string text;
    NSRange range;
    std::string replacement;
    // nullopt means the change goes through as typed; otherwise it holds the text the field keeps
    // instead.
    std::optional<std::string> expected;
  };
  // Traces: 130 + 20 pasted is 150, which is cut back to 130 + 10. In "ab", pasting at 1 keeps "a"
  // plus 139 units and drops the "b" after the cursor. 139 + 2 for the emoji is 141, so the whole
  // emoji is refused.
  const Case cases[] = {
      {"short change goes through", "abc", {3, 0}, "d", std::nullopt},
      {"the 140th unit goes through", units(139), {139, 0}, "x", std::nullopt},
      {"a 141st unit is refused", units(140), {140, 0}, "x", units(140)},
      {"deleting at the limit goes through", units(140), {139, 1}, "", std::nullopt},
      {"a paste is cut to its first 140 units", units(130), {130, 0}, units(20, 'b'), units(130) + units(10, 'b')},
      {"a paste in the middle keeps the tail's order", "ab", {1, 0}, units(150, 'x'), "a" + units(139, 'x')},
      {"an emoji is not cut in half", units(139), {139, 0}, kFace, units(139)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ComposeTextRules::limitTypedChange(c.text, c.range, c.replacement), c.expected) << c.name;
  }
  // 70 + 2 + 100 is 172 units. The emoji sits at units 70–71, well before the cut, so exactly 140
  // remain.
  EXPECT_EQ(Text::length(ComposeTextRules::cutToLimit(units(70) + kFace + units(100))), 140u);
}

TEST(ComposeTextRulesTest, InsertsAtTheCursorOnlyWithinTheLimit) {
  const auto tag = ComposeTextRules::insertAtCursor("ab", 1, "#人像# ");
  ASSERT_TRUE(tag);
  EXPECT_EQ(tag->text, "a#人像# b");
  // "#人像# " is 5 units, each CJK character counting one, so the cursor lands at 6.
  EXPECT_EQ(tag->cursor, 1u + Text::length("#人像# "));

  // 138 + 2 = 140 fits exactly, while 139 + 2 and 136 + 5 (the mention's 5 units) each reach 141.
  EXPECT_TRUE(ComposeTextRules::insertAtCursor(units(138), 138, kFace)) << "an emoji filling the text to 140 fits";
  EXPECT_FALSE(ComposeTextRules::insertAtCursor(units(139), 0, kFace)) << "an emoji passing 140 units is dropped";
  EXPECT_FALSE(ComposeTextRules::insertAtCursor(units(136), 136, "@小明明 ")) << "a mention passing 140 is dropped";
  // A cursor beyond the text is clamped to its end.
  EXPECT_EQ(ComposeTextRules::insertAtCursor("abc", 99, "!")->text, "abc!") << "a cursor past the end appends";
}

TEST(ComposeTextRulesTest, DeselectingATagRemovesItsFirstPlaceAndTheBlankAfterIt) {
  // Only the first occurrence goes, together with one blank after it. When no blank follows, as at
  // the end, only the tag is removed.
  EXPECT_EQ(ComposeTextRules::removeFirstTag("a #人像# b #人像# c", "#人像#"), "a b #人像# c");
  EXPECT_EQ(ComposeTextRules::removeFirstTag("end #人像#", "#人像#"), "end ");
  EXPECT_EQ(ComposeTextRules::removeFirstTag("no tag here", "#人像#"), "no tag here");
}

TEST(ComposeTextRulesTest, DeleteKeyRemovesAWholeEmojiOrOneUnit) {
  EXPECT_FALSE(ComposeTextRules::deleteBackward("", 0)) << "empty text";
  EXPECT_FALSE(ComposeTextRules::deleteBackward("abc", 0)) << "cursor at the start";

  const std::string text = "ab" + kFace;
  // The cursor sits at 4 units; both units of the emoji go, leaving the cursor at 2.
  const auto emoji = ComposeTextRules::deleteBackward(text, Text::length(text));
  ASSERT_TRUE(emoji);
  EXPECT_EQ(emoji->text, "ab");
  EXPECT_EQ(emoji->cursor, 2u);

  const auto letter = ComposeTextRules::deleteBackward("abc", 2);
  ASSERT_TRUE(letter);
  EXPECT_EQ(letter->text, "ac");
  EXPECT_EQ(letter->cursor, 1u);

  // Deletes the unit before the cursor, index 0, and keeps the one after it.
  EXPECT_EQ(ComposeTextRules::deleteBackward("xy", 1)->text, "y") << "cursor at 1 deletes the first unit";
}

TEST(ComposeTextRulesTest, EmojiTestFollowsTheCodeRanges) {
  struct Case {
    std::string text;
    bool emoji;
  };
  // U+20000 is also a surrogate pair, so emoji are told apart by code range and not by pair
  // length.
  const Case cases[] = {
      {kFace, true},
      {"\xE2\x98\x80", true},             // U+2600 sun
      {"\xC2\xA9", true},                 // U+00A9
      {"1\xE2\x83\xA3", true},            // keycap 1
      {"\xE2\xAD\x90", true},             // U+2B50 star
      {"abc", false},
      {"中文", false},
      {"\xF0\xA0\x80\x80", false},        // U+20000, a CJK ideograph outside the BMP
  };
  for (const auto& c : cases) EXPECT_EQ(ComposeTextRules::stringContainsEmoji(c.text), c.emoji) << c.text;
}

TEST(ComposeTextRulesTest, WorkChecksAndTagText) {
  // One "#" is not enough, but two count even with nothing between them.
  EXPECT_FALSE(ComposeTextRules::hasTopicMarks("one # only"));
  EXPECT_TRUE(ComposeTextRules::hasTopicMarks("side by side ##"));
  EXPECT_TRUE(ComposeTextRules::hasTopicMarks("#人像# 好看"));

  // The marks are stripped from each selected tag, and each is followed by "|", the last one
  // included. With none selected the result is empty.
  EXPECT_EQ(ComposeTextRules::tagsText({"#人像#", "#风景#", "#街拍#"}, {true, false, true}), "人像|街拍|");
  EXPECT_EQ(ComposeTextRules::tagsText({"#人像#"}, {false}), "");
}

}  // namespace
