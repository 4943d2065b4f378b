// The measurement model: exact sizes computed by hand from its rules (10-point
// font: narrow 5, wide 10, lines 12 high).

#include <gtest/gtest.h>

#include <thread>

#include "platform/ui/NSStringDrawing.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/UILabel.h"
#include "tests/platform/ui/text/TextTestSupport.h"

namespace text_measurement_test {

// Shared by measure() and most tests, so the expected sizes below are sums of 5-point and 10-point
// widths and 12-point lines.
const UIFont kFont = UIFont::systemFontOfSize(10);

// Measures under NSStringDrawingUsesLineFragmentOrigin with a height of 0, which the cases below
// show puts no cap on the number of lines; the break mode travels in the paragraph style.
CGSize measure(const std::string& text, CGFloat width, NSLineBreakMode mode = NSLineBreakMode::ByWordWrapping) {
  NSParagraphStyle style;
  style.lineBreakMode = mode;
  return NSStringDrawing::boundingRectWithSize_options_attributes_context(
             text, {width, 0}, NSStringDrawingUsesLineFragmentOrigin,
             {{NSFontAttributeName, kFont}, {NSParagraphStyleAttributeName, style}})
      .size;
}

TEST(TextMeasurementTest, TextsAtTwoWidths) {
  struct Case {
    const char* name;
    std::string text;
    CGFloat width;
    CGSize expected;
  };
  // Traces: "你好世界欢迎你" is seven 10-wide characters, so 70 on one line or four per 40-wide line, 40
  // x 24; each emoji is 10 wide, and a skin-toned thumb and a flag count as one character each,
  // 20; "abcdefghijklmnop" splits 8 and 8 at width 40; "a\n\nb" keeps the empty middle line, 36
  // high, while a final "\n" adds no line.
  const Case cases[] = {
      {"empty", "", 100, {0, 0}},
      {"empty", "", 40, {0, 0}},
      {"three blanks", "   ", 100, {15, 12}},
      // Blanks hang: one line, as wide as the room.
      {"three blanks", "   ", 10, {10, 12}},
      {"ASCII", "Hello world", 100, {55, 12}},
      // "Hello " (the blank counts within the room) | "world".
      {"ASCII", "Hello world", 40, {30, 24}},
      {"Chinese", "你好世界欢迎你", 100, {70, 12}},
      {"Chinese", "你好世界欢迎你", 40, {40, 24}},
      {"emoji", "👍👍👍", 100, {30, 12}},
      {"emoji", "👍👍👍", 20, {20, 24}},
      {"emoji with skin tone and flag", "👍🏽🇨🇳", 100, {20, 12}},
      {"mixed", "Hi你好👍", 100, {40, 12}},
      // "Hi你" | "好👍": a break is allowed between Latin and Chinese.
      {"mixed", "Hi你好👍", 20, {20, 24}},
      {"long word", "abcdefghijklmnop", 100, {80, 12}},
      // Wider than a line: broken between characters.
      {"long word", "abcdefghijklmnop", 40, {40, 24}},
      {"line breaks", "a\n\nb", 100, {5, 36}},
      {"trailing line break", "ab\n", 100, {10, 12}},
  };
  // Names repeat across widths, so the failure message carries both.
  for (const auto& c : cases) {
    EXPECT_EQ(measure(c.text, c.width), c.expected) << c.name << " at width " << c.width;
  }
}

TEST(TextMeasurementTest, CharWrapFillsLinesWordWrapKeepsWords) {
  // Room for 7 narrow characters: word wrap moves "world" whole, char wrap splits it.
  EXPECT_EQ(measure("ab world", 35, NSLineBreakMode::ByWordWrapping), CGSizeMake(25, 24));
  EXPECT_EQ(measure("ab world", 35, NSLineBreakMode::ByCharWrapping), CGSizeMake(35, 24));
}

TEST(TextMeasurementTest, WithoutLineFragmentOriginTextIsOneLine) {
  // Options 0 drops NSStringDrawingUsesLineFragmentOrigin: the 20-point width is ignored and the
  // 11 narrow characters stay on one 55-point line.
  const auto rect = NSStringDrawing::boundingRectWithSize_options_attributes_context(
      "Hello world", {20, 0}, 0, {{NSFontAttributeName, kFont}});
  EXPECT_EQ(rect.size, CGSizeMake(55, 12));
}

TEST(TextMeasurementTest, FontMetricsFollowTheModel) {
  const auto font = UIFont::boldSystemFontOfSize(15);
  // Line height is 1.2 times the point size: 15 gives 18, as 10 gives 12.
  EXPECT_DOUBLE_EQ(font.lineHeight(), 18);
  EXPECT_DOUBLE_EQ(font.ascender() - font.descender(), font.lineHeight());
  // widthOfText takes only a size: "a" is half of 15, "中" and "😀" a full 15 each, and the
  // combining accent adds nothing to the "😀" it follows.
  EXPECT_DOUBLE_EQ(TextMetrics::widthOfText("a中😀\u0301", 15), 7.5 + 15 + 15);
}

TEST(TextMeasurementTest, MixedFontsTakeTheTallestLine) {
  NSMutableAttributedString text("ab", {{NSFontAttributeName, kFont}});
  // Range {1, 1} puts "b" in 20 points: 5 + 10 wide, and the line takes the 24-point height of its
  // taller font.
  text.addAttribute_value_range(NSFontAttributeName, UIFont::systemFontOfSize(20), {1, 1});
  EXPECT_EQ(text.boundingRectWithSize_options_context({0, 0}, NSStringDrawingUsesLineFragmentOrigin).size,
            CGSizeMake(15, 24));
}

// The sum in the comment below shows lineSpacing between every two lines and paragraphSpacing only
// after the "\n", with neither after the last line.
TEST(TextMeasurementTest, ParagraphSpacingsAddBetweenLines) {
  NSParagraphStyle style;
  style.lineSpacing = 3;
  style.paragraphSpacing = 5;
  const NSAttributedString text("aaaa bbbb\ncc", {{NSFontAttributeName, kFont}, {NSParagraphStyleAttributeName, style}});
  // "aaaa " | "bbbb" | "cc": 12 + 3 + 12 + (3 + 5) + 12.
  EXPECT_EQ(text.boundingRectWithSize_options_context({25, 0}, NSStringDrawingUsesLineFragmentOrigin).size,
            CGSizeMake(25, 47));
}

TEST(TextMeasurementTest, AttachmentTakesItsBounds) {
  auto attachment = NSTextAttachment::init();
  attachment->setBounds(CGRectMake(0, 0, 30, 40));
  NSMutableAttributedString text("a", {{NSFontAttributeName, kFont}});
  text.appendAttributedString(NSAttributedString::attributedStringWithAttachment(attachment));
  // 5 for "a" plus the attachment's 30; its 40-point height outgrows the 12-point line.
  EXPECT_EQ(text.boundingRectWithSize_options_context({0, 0}, NSStringDrawingUsesLineFragmentOrigin).size,
            CGSizeMake(35, 40));
}

TEST(TextMeasurementTest, LimitsCutLinesAndTruncateTheTail) {
  TextLayout::Constraints c;
  c.width = 40;
  c.maximumLines = 1;
  c.lineBreakMode = NSLineBreakMode::ByTruncatingTail;
  c.defaultFont = kFont;
  const TextLayout tail(NSAttributedString("Hello world"), c);
  ASSERT_EQ(tail.lines().size(), 1u);
  // Seven characters fit before the 5-point ellipsis; the blank before it goes.
  EXPECT_EQ(tail.lines()[0].text, "Hello w…");
  EXPECT_TRUE(tail.lines()[0].truncated);
  // isCut reports the dropped "orld" even though the one line asked for was laid out.
  EXPECT_TRUE(tail.isCut());
  // The line fills the 40 points exactly: seven 5-point characters, 35, plus the ellipsis.
  EXPECT_EQ(tail.usedSize(), CGSizeMake(40, 12));

  c.lineBreakMode = NSLineBreakMode::ByClipping;
  const TextLayout clip(NSAttributedString("Hello world"), c);
  // Clipping keeps the first line as it breaks, "Hello ", with no ellipsis added.
  EXPECT_EQ(clip.lines()[0].text, "Hello ");

  // Height: only whole lines fit (but always the first).
  c.maximumLines = 0;
  // At 8 characters a line the 24 letters need three 12-point lines; 30 points hold two (24), not
  // three (36).
  c.height = 30;
  c.lineBreakMode = NSLineBreakMode::ByCharWrapping;
  const TextLayout tall(NSAttributedString("abcdefghijklmnopqrstuvwx"), c);
  EXPECT_EQ(tall.lines().size(), 2u);
  // Under ByCharWrapping the height cut sets no truncation flag on the last kept line.
  EXPECT_FALSE(tall.lines()[1].truncated);
}

// Measured sizes are kept by text, attributes, limits and options: asking
// again, in any order and from another thread, answers what measuring anew
// answers; an attachment's size is read each time, as it can change.
TEST(TextMeasurementTest, RepeatedMeasurementsAnswerForTheirOwnSettings) {
  const std::string text = "ab cd 摄影";
  // Builds a new attributed string on every call, the reference answer.
  const auto fresh = [&](CGFloat width, const UIFont& font, NSLineBreakMode mode, unsigned options) {
    NSParagraphStyle style;
    style.lineBreakMode = mode;
    return NSAttributedString(text, {{NSFontAttributeName, font}, {NSParagraphStyleAttributeName, style}})
        .boundingRectWithSize_options_context({width, 0}, options)
        .size;
  };
  // Goes through NSStringDrawing, the path the kept answers come from.
  const auto kept = [&](CGFloat width, const UIFont& font, NSLineBreakMode mode, unsigned options) {
    NSParagraphStyle style;
    style.lineBreakMode = mode;
    return NSStringDrawing::boundingRectWithSize_options_attributes_context(
               text, {width, 0}, options, {{NSFontAttributeName, font}, {NSParagraphStyleAttributeName, style}})
        .size;
  };
  struct Case {
    CGFloat width;
    UIFont font;
    NSLineBreakMode mode;
    unsigned options;
  };
  // Each case after the first changes one setting, so a size kept under the wrong settings would
  // show as a mismatch.
  const Case cases[] = {
      {22, kFont, NSLineBreakMode::ByWordWrapping, NSStringDrawingUsesLineFragmentOrigin},
      {22, kFont, NSLineBreakMode::ByCharWrapping, NSStringDrawingUsesLineFragmentOrigin},
      {22, UIFont::systemFontOfSize(20), NSLineBreakMode::ByWordWrapping, NSStringDrawingUsesLineFragmentOrigin},
      {40, kFont, NSLineBreakMode::ByWordWrapping, NSStringDrawingUsesLineFragmentOrigin},
      {22, kFont, NSLineBreakMode::ByWordWrapping, 0},
      // Widths a hair apart and a bold face of the same size are other settings.
      {22.0000001, kFont, NSLineBreakMode::ByWordWrapping, NSStringDrawingUsesLineFragmentOrigin},
      {21.9999999, kFont, NSLineBreakMode::ByWordWrapping, NSStringDrawingUsesLineFragmentOrigin},
      {22, UIFont::boldSystemFontOfSize(kFont.pointSize()), NSLineBreakMode::ByWordWrapping,
       NSStringDrawingUsesLineFragmentOrigin},
  };
  // The second round asks every setting again after all the others have been measured.
  for (int round = 0; round < 2; ++round) {
    for (const auto& c : cases) {
      EXPECT_EQ(kept(c.width, c.font, c.mode, c.options), fresh(c.width, c.font, c.mode, c.options))
          << "width " << c.width << " size " << c.font.pointSize() << " round " << round;
    }
  }
  CGSize elsewhere;
  // Measured on a new thread, joined before the check reads the result.
  std::thread([&] { elsewhere = kept(22, kFont, NSLineBreakMode::ByWordWrapping, NSStringDrawingUsesLineFragmentOrigin); })
      .join();
  EXPECT_EQ(elsewhere, fresh(22, kFont, NSLineBreakMode::ByWordWrapping, NSStringDrawingUsesLineFragmentOrigin));

  auto attachment = NSTextAttachment::init();
  const NSAttributes withAttachment = {{NSFontAttributeName, kFont}, {NSAttachmentAttributeName, attachment}};
  const std::string mark = "\uFFFC";
  attachment->setBounds(CGRectMake(0, 0, 30, 40));
  EXPECT_EQ(NSStringDrawing::sizeWithAttributes(mark, withAttachment), CGSizeMake(30, 40));
  // Same attribute set and mark, new bounds: the size must follow the attachment, not the earlier
  // answer.
  attachment->setBounds(CGRectMake(0, 0, 8, 20));
  EXPECT_EQ(NSStringDrawing::sizeWithAttributes(mark, withAttachment), CGSizeMake(8, 20));
}

TEST(TextMeasurementTest, LabelSizeThatFits) {
  auto label = UILabel::initWithFrame(CGRectMake(0, 0, 40, 100));
  label->setFont(kFont);
  // With no text the label fits to zero in both directions.
  EXPECT_EQ(label->sizeThatFits({40, 0}), CGSizeZero);
  label->setText("Hello world");
  // One line: the whole line, whatever the width.
  EXPECT_EQ(label->sizeThatFits({40, 0}), CGSizeMake(55, 12));
  // 0 lifts the line limit, so the 40-point width now wraps "Hello " | "world".
  label->setNumberOfLines(0);
  label->setLineBreakMode(NSLineBreakMode::ByWordWrapping);
  EXPECT_EQ(label->sizeThatFits({40, 0}), CGSizeMake(30, 24));
  label->setText("   ");
  EXPECT_EQ(label->sizeThatFits({40, 0}), CGSizeMake(15, 12));
}

TEST(TextMeasurementTest, LabelShowsOnlyTheLinesThatFitItsHeight) {
  // A 150 x 50 box of character-wrapped text in the default 17-point font:
  // lines are 20.4 high, so two show.
  auto label = UILabel::initWithFrame(CGRectMake(0, 10, 150, 50));
  label->setNumberOfLines(0);
  label->setLineBreakMode(NSLineBreakMode::ByCharWrapping);
  label->setText(std::string(60, 'x'));
  EXPECT_EQ(label->visibleLineCount(), 2);
  // A 17-point narrow character is 8.5 wide, so 150 holds 17 (144.5); two lines take 40.8 of the
  // 50 points, a third would need 61.2.
  EXPECT_EQ(label->renderedLines()[0], std::string(17, 'x'));
}

TEST(TextMeasurementTest, CharacterUnderAPointFollowsAlignment) {
  auto label = UILabel::initWithFrame(CGRectMake(0, 0, 100, 12));
  label->setFont(kFont);
  label->setTextAlignment(NSTextAlignment::Center);
  label->setText("ab中");
  // 20 wide, centred: starts at x 40.
  EXPECT_EQ(label->characterIndexAtPoint({39, 6}), NSNotFound);
  EXPECT_EQ(label->characterIndexAtPoint({41, 6}), 0u);
  // "a" spans x 40 to 45, "b" 45 to 50 and "中" 50 to 60, so x 52 is index 2 and x 61, past the
  // end, finds nothing.
  EXPECT_EQ(label->characterIndexAtPoint({52, 6}), 2u);
  EXPECT_EQ(label->characterIndexAtPoint({61, 6}), NSNotFound);
}

}  // namespace text_measurement_test
