// A layout kept across edits (TextLayout::replaceCharacters) is, after every
// edit, the layout of the edited text laid out anew: the same lines, frames,
// texts and hit-testing, whatever the text (marks, joined emoji, flags,
// numbers, quotes, blanks, line breaks, several fonts and paragraph styles)
// and wherever the edit falls.

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/foundation/Text.h"
#include "platform/ui/NSAttributedString.h"
#include "platform/ui/TextLayout.h"

namespace {

const UIFont kFont = UIFont::systemFontOfSize(10);
const UIFont kBigFont = UIFont::systemFontOfSize(20);

std::string describe(const TextLayout& layout) {
  std::ostringstream out;
  out << "used " << layout.usedSize().width << "x" << layout.usedSize().height << "\n";
  for (const auto& line : layout.lines()) {
    out << line.range.location << "+" << line.range.length << " (" << line.frame.origin.x << ","
        << line.frame.origin.y << " " << line.frame.size.width << "x" << line.frame.size.height << ") \"" << line.text
        << "\"" << (line.truncated ? " truncated" : "") << "\n";
  }
  return out.str();
}

// Where a finger finds characters: a point on every half of every line.
std::vector<unsigned long> hits(const TextLayout& layout) {
  std::vector<unsigned long> found;
  for (const auto& line : layout.lines()) {
    const CGFloat y = line.frame.origin.y + line.frame.size.height / 2;
    for (CGFloat x = 1; x < line.frame.origin.x + line.frame.size.width + 10; x += 2.5)
      found.push_back(layout.characterIndexAtPoint({x, y}));
  }
  return found;
}

struct Editor {
  NSAttributes typing;
  NSMutableAttributedString text;
  TextLayout layout;
  Editor(const std::string& start, const NSAttributes& attributes, const TextLayout::Constraints& c)
      : typing(attributes), text(start, attributes), layout(text, c) {}

  // Replaces `range` as a text view's edit does (typed text takes the
  // attributes of the text before it, or the typing attributes in an empty
  // text), and the kept layout follows.
  void replace(NSRange range, const std::string& replacement, const NSAttributes* attributes = nullptr) {
    const unsigned long length = Text::length(replacement);
    if (attributes)
      text.replaceCharactersInRange_withAttributedString(range, NSAttributedString(replacement, *attributes));
    else if (text.length() == 0)
      text.setAttributedString(NSAttributedString(replacement, typing));
    else
      text.replaceCharactersInRange_withString(range, replacement);
    layout.replaceCharacters(text, range, length);
  }
  ::testing::AssertionResult matchesFreshLayout() const {
    const TextLayout fresh(text, layout.constraints());
    if (describe(layout) != describe(fresh))
      return ::testing::AssertionFailure() << "kept:\n" << describe(layout) << "fresh:\n" << describe(fresh);
    if (hits(layout) != hits(fresh)) return ::testing::AssertionFailure() << "hit-testing differs";
    return ::testing::AssertionSuccess();
  }
};

TextLayout::Constraints width(CGFloat w) {
  TextLayout::Constraints c;
  c.width = w;
  c.defaultFont = kFont;
  return c;
}

// Edits where the break rules look around the change: each is applied to
// its own text and compared with the text laid out anew.
TEST(TextLayoutEditTest, EditsWhereTheRulesLookAroundTheChange) {
  struct Case {
    const char* name;
    std::string text;
    NSRange range;
    std::string replacement;
  };
  const Case cases[] = {
      {"a word pulled up to the line before", "aaaa bbbbbbb cc dd", {5, 4}, ""},
      {"a word pushed down", "aaaa bb cc dd ee", {6, 0}, "bbbbb"},
      {"a blank taken out joins two words", "aaa bbb ccc ddd eee", {7, 1}, ""},
      {"a line break typed", "aaa bbb ccc ddd", {4, 0}, "\n"},
      {"a line break taken out", "aaa\nbbb ccc\n\nddd", {3, 1}, ""},
      {"an empty paragraph filled", "aaa\n\nbbb", {4, 0}, "xx yy"},
      {"a mark joins the letter before", "cafe au lait", {4, 0}, "\u0301"},
      {"a skin tone joins the emoji before", "👍👍👍👍 ok", {2, 0}, "🏽"},
      {"a joiner makes a family", "👨👩👧 yes", {2, 0}, "\u200d"},
      {"a flag half shifts every pair after it", "🇨🇳🇺🇸🇫🇷 go", {0, 0}, "🇯"},
      {"a digit joins a number", "(12,345) abc", {4, 0}, "6"},
      {"an opening quote", "say hello world now", {4, 0}, "“"},
      {"blanks that hang", "aaaa bbbb", {4, 0}, "        "},
      {"the whole text", "aaaa bbbb", {0, 9}, "cc"},
      {"all of it away", "aaaa bbbb", {0, 9}, ""},
      {"typed at the end", "aaaa bbbb", {9, 0}, "c"},
      {"a long word broken between letters", "ab cdefghijklmnopqrstuvwxyz ef", {5, 0}, "XYZ"},
      {"Chinese between Latin", "Hi你好世界欢迎你 and more", {4, 0}, "，"},
      {"half an emoji taken", "ab😀cd efgh", {3, 1}, ""},
  };
  for (const Case& c : cases) {
    for (const CGFloat w : {20.0, 45.0, 80.0}) {
      SCOPED_TRACE(std::string(c.name) + " at width " + std::to_string(w));
      Editor editor(c.text, {{NSFontAttributeName, kFont}}, width(w));
      editor.replace(c.range, c.replacement);
      EXPECT_TRUE(editor.matchesFreshLayout());
    }
  }
}

// A long walk of random edits over texts of every kind, with a bigger font
// now and then, in word and char wrap and with paragraph spacing.
TEST(TextLayoutEditTest, RandomEditsKeepTheLayoutOfTheEditedText) {
  const std::vector<std::string> pieces = {
      "a",     "word",  " ",      "  ",     "你好", "，", "。",   "😀",     "👍🏽",    "🇨🇳",  "👨‍👩‍👧", "\n",
      "e\u0301", "12,345", "(", ")", "“",    "”",  "-",    "@小明 ", "#夜景#", "☺️",   "\t",       "http://z.cn/a?b=1",
      "3.5%",  "$9",    "ｆｕｌｌ", "\u00a0", "\u200b"};
  NSParagraphStyle spaced;
  spaced.lineSpacing = 2;
  spaced.paragraphSpacing = 5;
  spaced.alignment = NSTextAlignment::Center;
  NSParagraphStyle chars;
  chars.lineBreakMode = NSLineBreakMode::ByCharWrapping;
  struct Setting {
    const char* name;
    NSAttributes attributes;
    CGFloat width;
  };
  const Setting settings[] = {
      {"word wrap", {{NSFontAttributeName, kFont}}, 60},
      {"narrow", {{NSFontAttributeName, kFont}}, 17},
      {"paragraph style", {{NSFontAttributeName, kFont}, {NSParagraphStyleAttributeName, spaced}}, 90},
      {"char wrap", {{NSFontAttributeName, kFont}, {NSParagraphStyleAttributeName, chars}}, 40},
  };
  const NSAttributes big = {{NSFontAttributeName, kBigFont}};
  for (const Setting& setting : settings) {
    std::mt19937 random(20240611);
    const auto pick = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    Editor editor("", setting.attributes, width(setting.width));
    for (int step = 0; step < 400; ++step) {
      const unsigned long length = editor.text.length();
      std::string replacement;
      for (std::size_t n = pick(4); n > 0; --n) replacement += pieces[pick(pieces.size())];
      unsigned long at = length == 0 ? 0 : pick(length + 1);
      unsigned long cut = length == 0 || pick(3) == 0 ? 0 : std::min<unsigned long>(pick(6), length - at);
      // Mostly at the end, as typing goes.
      if (pick(2) == 0) {
        at = length;
        cut = 0;
      }
      // Keep texts to a few hundred units.
      if (length > 300) {
        at = 0;
        cut = pick(120);
        replacement.clear();
      }
      const bool bigger = pick(8) == 0;
      editor.replace({at, cut}, replacement, bigger ? &big : nullptr);
      ASSERT_TRUE(editor.matchesFreshLayout())
          << setting.name << ", step " << step << ": " << cut << " at " << at << " became \"" << replacement << "\"";
    }
  }
}

// A text longer than a layout takes, edited past the part taken (typing on
// at the end of a very long message) or where the edit changes that part.
TEST(TextLayoutEditTest, EditsPastWhatALayoutTakesOfAVeryLongText) {
  std::string start;
  while (Text::length(start) < TextLayout::kMostUnits + 10) start += "字e";
  const unsigned long most = TextLayout::kMostUnits;
  struct Case {
    const char* name;
    // From the text's end (true) or from the start.
    bool fromEnd;
    unsigned long at;
    unsigned long cut;
    std::string replacement;
  };
  const Case cases[] = {
      {"typed at the end", true, 0, 0, "好"},
      {"a lot typed at the end", true, 0, 0, std::string(3000, 'x')},
      {"taken away at the end", true, 3, 3, ""},
      {"a mark joins the character at the cut", false, most, 0, "\u0301"},
      {"a letter put just past the cut", false, most + 1, 0, "z"},
      {"taken away down to the cut", false, most, 10, ""},
      {"taken away to well under it", false, 100, most, ""},
      {"typed before the cut", false, most - 4, 0, "一二"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Editor editor(start, {{NSFontAttributeName, kFont}}, width(120));
    ASSERT_TRUE(editor.layout.isCut());
    for (int step = 0; step < 3; ++step) {
      const unsigned long length = editor.text.length();
      const unsigned long at = c.fromEnd ? length - c.at : c.at;
      editor.replace({at, std::min(c.cut, length - at)}, c.replacement);
      ASSERT_TRUE(editor.matchesFreshLayout()) << "step " << step;
    }
  }
}

}  // namespace
