// Emoji tokens turned back into emoji with the app's own table "EmojisList".

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "app/base/util/AppUtils.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/PropertyList.h"

namespace {

// Each case runs one optional text through replaceTextWithEmoji. An absent text gives an empty
// string. A bracketed name is replaced only when it matches a table token exactly, in case and
// characters. Anything else stays as written, brackets included. In "[[smile]]" only the inner
// "[smile]" becomes an emoji, and the outer brackets remain around it.
TEST(EmojiTextTest, KnownTokensBecomeEmoji) {
  const struct {
    const char* name;
    std::optional<std::string> text;
    std::string shown;
  } cases[] = {
      {"nothing", std::nullopt, ""},
      {"empty", "", ""},
      {"no brackets", "周末的老街，光线刚好", "周末的老街，光线刚好"},
      {"one token", "[smile]", "😄"},
      {"next to each other", "[smile][joy]", "😄😂"},
      {"at both ends", "[smile] 雨后的霓虹 [joy]", "😄 雨后的霓虹 😂"},
      {"inside a word", "好看[clap]好看", "好看👏好看"},
      {"the same token again", "[fire][fire] [fire]", "🔥🔥 🔥"},
      {"unknown between known", "[smile][nope][joy]", "😄[nope]😂"},
      {"names match exactly", "[Smile][SMILE]", "[Smile][SMILE]"},
      {"other characters in the name", "[笑][sm ile][smile!]", "[笑][sm ile][smile!]"},
      {"lone and nested brackets", "[ ] [[smile]] ]smile[", "[ ] [😄] ]smile["},
      {"after characters outside the BMP", "😀😀[smile]x[victory]", "😀😀😄x✌️"},
      {"an emoji of several code points", "[heart][heart]", "❤️❤️"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AppUtils::replaceTextWithEmoji(c.text), c.shown);
  }
}

// Reads the first array in the bundled EmojisList plist. Each entry must be an object with "text"
// and "emojiString", and no token may appear twice. Replacing a token on its own must give exactly
// that entry's emojiString.
TEST(EmojiTextTest, TableHasTheShapeTheKeyboardReads) {
  const auto path = NSBundle::mainBundle()->pathForResource_ofType("EmojisList", "plist");
  ASSERT_TRUE(path);
  const auto root = PropertyList::arrayWithContentsOfFile(*path);
  ASSERT_TRUE(root && !root->empty() && root->front().is_array());
  std::set<std::string> tokens;
  for (const Value& entry : root->front()) {
    ASSERT_TRUE(entry.is_object());
    const std::string text = entry.at("text").get<std::string>();
    EXPECT_TRUE(tokens.insert(text).second) << text << " twice";
    // Every row is a token the replacement finds, and shows as its emoji.
    EXPECT_EQ(AppUtils::replaceTextWithEmoji(text), entry.at("emojiString").get<std::string>()) << text;
  }
  // The keyboard shows whole pages of twenty: a last part page would never show.
  EXPECT_GE(tokens.size(), 20u);
  // With twenty tokens to a page, 40 tokens pass this check, while 41 would leave one token on a
  // page the keyboard never shows.
  EXPECT_EQ(tokens.size() % 20, 0u);
}

}  // namespace
