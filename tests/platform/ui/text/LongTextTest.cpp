// Long texts cost what shows: a label or text view given megabytes of text
// shows what it shows of an ordinary one, cut only between characters, and
// a layout with limits shows the first lines of the whole layout.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/Text.h"
#include "platform/ui/NSStringDrawing.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextView.h"
#include "tests/platform/ui/UITestSupport.h"
#include "tests/platform/ui/text/TextTestSupport.h"

namespace LongTextTests {

namespace {

const UIFont kFont = UIFont::systemFontOfSize(10);
const std::string kEllipsis = "…";
constexpr std::size_t kHugeBytes = 1024 * 1024;

// The piece repeated to at least `bytes`, in whole pieces.
std::string repeated(const std::string& piece, std::size_t bytes) {
  std::string text;
  while (text.size() < bytes) text += piece;
  return text;
}

std::vector<std::string> shownLines(const UILabel& label) { return label.renderedLines(); }

std::shared_ptr<UILabel> label(const std::string& text, NSInteger lines, CGFloat width, CGFloat height) {
  auto l = UILabel::initWithFrame(CGRectMake(0, 0, width, height));
  l->setFont(kFont);
  l->setNumberOfLines(lines);
  l->setText(text);
  return l;
}

// Each line shows the text from where the line before it ended (blanks and
// line breaks between lines aside), and ends between two characters: the
// cut never falls inside an emoji with its modifiers or a letter with its marks.
::testing::AssertionResult cutsBetweenCharacters(const std::string& text, const std::vector<std::string>& lines) {
  const std::u16string units = Text::toUTF16(text);
  std::size_t at = 0;
  for (std::string line : lines) {
    if (!Text::isValidUTF8(line)) return ::testing::AssertionFailure() << "not UTF-8: " << line;
    if (Text::hasSuffix(line, kEllipsis)) line.resize(line.size() - kEllipsis.size());
    const std::u16string shown = Text::toUTF16(line);
    const std::size_t found = units.find(shown, at);
    if (found == std::u16string::npos) return ::testing::AssertionFailure() << "not in the text: " << line;
    const std::size_t end = found + shown.size();
    if (end < units.size() && Text::rangeOfComposedCharacterSequenceAtIndex(std::u16string_view(units), end).location != end)
      return ::testing::AssertionFailure() << "cut inside a character after: " << line;
    at = end;
  }
  return ::testing::AssertionSuccess();
}

struct Piece {
  const char* name;
  std::string text;
  // What a one-line label 40 points wide shows of it (10-point font: Latin
  // 5, Chinese and emoji 10, "…" 5).
  std::string oneLine;
};

const std::vector<Piece>& pieces() {
  static const std::vector<Piece> all = {
      {"ASCII", "Hello world ", "Hello w…"},
      {"CJK", "城市夜色爱好者", "城市夜…"},
      {"emoji with skin tones", "👍🏽👍🏿👋🏻", "👍🏽👍🏿👋🏻…"},
      {"combining marks", "e\u0301a\u0308o\u0323\u0302",
       "e\u0301a\u0308o\u0323\u0302e\u0301a\u0308o\u0323\u0302e\u0301…"},
      {"line breaks", "ab\ncd\n", "ab…"},
  };
  return all;
}

}  // namespace

// An ordinary text and the same text repeated to a megabyte show the same
// first line and the same two lines, as before; the long one also shows as
// cut where an ordinary one that fits would not.
TEST(LongTextTest, LabelsShowTheSameFirstLinesOfOrdinaryAndHugeTexts) {
  for (const auto& piece : pieces()) {
    SCOPED_TRACE(piece.name);
    const std::string ordinary = repeated(piece.text, 60);
    const std::string huge = repeated(piece.text, kHugeBytes);

    const auto small = label(ordinary, 1, 40, 20);
    const auto big = label(huge, 1, 40, 20);
    EXPECT_EQ(shownLines(*small), std::vector<std::string>{piece.oneLine});
    EXPECT_EQ(shownLines(*big), shownLines(*small));
    EXPECT_TRUE(cutsBetweenCharacters(huge, shownLines(*big)));

    const auto smallTwo = label(ordinary, 2, 40, 40);
    const auto bigTwo = label(huge, 2, 40, 40);
    EXPECT_EQ(shownLines(*bigTwo), shownLines(*smallTwo));
    EXPECT_EQ(bigTwo->sizeThatFits({40, 0}), smallTwo->sizeThatFits({40, 0}));
    EXPECT_TRUE(cutsBetweenCharacters(huge, shownLines(*bigTwo)));

    // The label keeps the start of the text only, cut between characters.
    EXPECT_TRUE(big->isTextCut());
    EXPECT_FALSE(small->isTextCut());
    EXPECT_LE(Text::length(big->text()), UILabel::kMostKeptUnits);
    EXPECT_TRUE(Text::hasPrefix(huge, big->text()));
    EXPECT_TRUE(cutsBetweenCharacters(huge, {big->text()}));
  }
}

// A layout without a line limit takes no more than kMostUnits of a text: its
// lines end between characters and the last one ends in "…" whatever the
// mode. A text view's content is as tall as that.
TEST(LongTextTest, UnlimitedLayoutsStopAtTheMostALayoutTakes) {
  for (const auto& piece : pieces()) {
    SCOPED_TRACE(piece.name);
    const std::string huge = repeated(piece.text, kHugeBytes);
    TextLayout::Constraints c;
    c.width = 100;
    c.defaultFont = kFont;
    c.lineBreakMode = NSLineBreakMode::ByWordWrapping;
    const TextLayout layout(NSAttributedString(huge), c);
    ASSERT_FALSE(layout.lines().empty());
    EXPECT_TRUE(layout.isCut());
    const auto& last = layout.lines().back();
    EXPECT_TRUE(last.truncated);
    EXPECT_TRUE(Text::hasSuffix(last.text, kEllipsis));
    EXPECT_LE(last.range.location + last.range.length, TextLayout::kMostUnits);
    std::vector<std::string> texts;
    for (const auto& line : layout.lines()) texts.push_back(line.text);
    EXPECT_TRUE(cutsBetweenCharacters(huge, texts));

    auto view = UITextView::initWithFrame(CGRectMake(0, 0, 120, 200));
    view->setFont(kFont);
    view->setText(huge);
    view->layoutSubviews();
    // No line holds less than a unit.
    EXPECT_LE(view->contentSize().height, 12.0 * TextLayout::kMostUnits + 16);
    EXPECT_TRUE(view->textLayout().isCut());
    // The text itself is all there: only its layout stops.
    EXPECT_EQ(view->text().size(), huge.size());
  }
}

// Limits only stop the breaking: a layout of N lines shows the first lines
// of the layout without limits, the last truncated where text is left.
TEST(LongTextTest, LimitedLayoutsShowTheFirstLinesOfTheWholeLayout) {
  const std::vector<std::string> texts = {
      "The quick brown fox jumps over the lazy dog, again and again.  Twice!",
      "雨后的霓虹真好看 @小明 第二张构图很棒 nice shot 😀 下次一起去拍，别忘了带三脚架。",
      "👨‍👩‍👧‍👦🇨🇳🇯🇵 e\u0301e\u0301 1,234.56 (a)[b] \"quoted\" 👍🏽\nsecond paragraph\n\nfourth 城市",
      "averyveryverylongwordthatdoesnotfitononeline then short words",
  };
  const std::vector<NSLineBreakMode> modes = {NSLineBreakMode::ByWordWrapping, NSLineBreakMode::ByCharWrapping,
                                              NSLineBreakMode::ByTruncatingTail, NSLineBreakMode::ByClipping};
  for (const auto& text : texts) {
    for (const auto mode : modes) {
      for (const CGFloat width : {23.0, 57.0, 100.0}) {
        TextLayout::Constraints whole;
        whole.width = width;
        whole.defaultFont = kFont;
        whole.lineBreakMode = mode == NSLineBreakMode::ByTruncatingTail ? NSLineBreakMode::ByWordWrapping : mode;
        if (mode == NSLineBreakMode::ByClipping) whole.lineBreakMode = NSLineBreakMode::ByClipping;
        const TextLayout all(NSAttributedString(text), whole);
        for (NSInteger n = 1; n <= 4; ++n) {
          SCOPED_TRACE(text + " width " + std::to_string(width) + " lines " + std::to_string(n) + " mode " +
                       std::to_string(static_cast<int>(mode)));
          TextLayout::Constraints c = whole;
          c.lineBreakMode = mode;
          c.maximumLines = n;
          const TextLayout some(NSAttributedString(text), c);
          const std::size_t expected = std::min<std::size_t>(static_cast<std::size_t>(n), all.lines().size());
          ASSERT_EQ(some.lines().size(), expected);
          EXPECT_EQ(some.isCut(), all.lines().size() > expected);
          for (std::size_t i = 0; i < expected; ++i) {
            if (some.lines()[i].truncated) continue;
            EXPECT_EQ(some.lines()[i].text, all.lines()[i].text);
            EXPECT_EQ(some.lines()[i].frame, all.lines()[i].frame);
          }
        }
      }
    }
  }
}

// Measuring a huge text for a row height reads only its start: one line is
// one line, and a wrapped text is as tall as its start.
TEST(LongTextTest, MeasuringAHugeTextReadsItsStart) {
  const std::string huge = repeated("城市夜色 night ", kHugeBytes);
  const NSAttributes attributes{{NSFontAttributeName, kFont}};
  const CGRect one = NSStringDrawing::boundingRectWithSize_options_attributes_context(huge, {100, 0}, 0, attributes);
  EXPECT_EQ(one.size.height, 12);
  const CGRect two = NSStringDrawing::boundingRectWithSize_options_attributes_context(
      huge, {100, 30}, NSStringDrawingUsesLineFragmentOrigin, attributes);
  EXPECT_EQ(two.size.height, 24);
}

// The start of a text within a number of units ends between characters.
TEST(LongTextTest, PrefixesEndBetweenCharacters) {
  struct Case {
    const char* name;
    std::string text;
    unsigned long units;
    std::string kept;
  };
  const std::vector<Case> cases = {
      {"short text whole", "abc", 5, "abc"},
      {"ASCII", "abcdef", 4, "abcd"},
      {"CJK", "城市夜色", 3, "城市夜"},
      {"emoji with a skin tone not split", "a👍🏽b", 3, "a"},
      {"emoji with a skin tone whole", "a👍🏽b", 5, "a👍🏽"},
      {"surrogate pair not split", "a😀b", 2, "a"},
      {"combining mark kept with its letter", "ae\u0301b", 2, "a"},
      {"flags in pairs", "🇨🇳🇯🇵", 6, "🇨🇳"},
      {"line break", "ab\r\ncd", 3, "ab"},
      {"one character longer than the allowance cut between code points", "e\u0301\u0302\u0303", 2, "e\u0301"},
      {"nothing", "abc", 0, ""},
      // (repeated() counts bytes: a flag is 8, a mark 2.)
      {"flags after a long start", std::string(100, 'a') + repeated("🇨🇳", 8 * 40), 106,
       std::string(100, 'a') + "🇨🇳"},
      {"a run of flags longer than is looked back over", repeated("🇨🇳", 8 * 600), 2002, repeated("🇨🇳", 8 * 500)},
      {"a letter with many marks after a long start", std::string(200, 'a') + "e" + repeated("\u0301", 2 * 80), 210,
       std::string(200, 'a')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(std::string(Text::prefixWithinUnits(c.text, c.units)), c.kept);
    EXPECT_EQ(Text::prefixLengthWithinUnits(Text::toUTF16(c.text), c.units), Text::length(c.kept));
  }
  // Invalid UTF-8 counts a unit for each bad sequence and is never cut inside one.
  EXPECT_EQ(std::string(Text::prefixWithinUnits("ab\xe4\xb8zz", 3)), "ab\xe4\xb8");
}

class LongTextDumpTest : public UITest {};

// The dump quotes the start of a long text and marks it cut; a label that
// kept only the start is marked too. Ordinary texts are quoted whole.
TEST_F(LongTextDumpTest, QuotesTheStartOfALongTextMarkedAsCut) {
  auto window = showWindow();
  const auto name = label(repeated("阿青👍🏽 ", kHugeBytes), 1, 300, 22);
  window->addSubview(name);
  auto view = UITextView::initWithFrame(CGRectMake(0, 30, 300, 100));
  view->setText(repeated("message ", kHugeBytes));
  window->addSubview(view);
  const auto ordinary = label("城市夜色爱好者", 1, 300, 22);
  ordinary->setFrame(CGRectMake(0, 140, 300, 22));
  window->addSubview(ordinary);

  const std::string dump = ScreenDump::describe(window);
  EXPECT_LT(dump.size(), 10000u);
  std::vector<std::string> lines = Text::componentsSeparatedByString(dump, "\n");
  ASSERT_GE(lines.size(), 4u);
  EXPECT_TRUE(Text::hasSuffix(lines[1], "\" text-cut")) << lines[1].substr(lines[1].size() - 40);
  EXPECT_TRUE(Text::hasSuffix(lines[2], "\" text-cut")) << lines[2].substr(lines[2].size() - 40);
  EXPECT_TRUE(Text::hasSuffix(lines[3], "\"城市夜色爱好者\""));
  EXPECT_EQ(ScreenDump::quote(std::string(2000, 'a')), "\"" + std::string(DumpLine::kMostQuotedUnits, 'a') + "\" text-cut");
}

}  // namespace LongTextTests
