// The text size of a label as the shared cells measure their rows, by the
// stand-in's text model: at font size 10 a Chinese character or an emoji is
// 10 points wide, a Latin letter or blank 5, and a line 12 high.

#include <gtest/gtest.h>

#include <string>

#include "app/base/util/Helper.h"
#include "app/base/util/TextSize.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextView.h"

namespace {

TEST(TextSizeTest, LabelTextAtTheLabelsWidth) {
  const struct {
    const char* name;
    std::string text;
    CGFloat width;
    CGSize size;
  } cases[] = {
      {"no text", "", 100, {0, 0}},
      {"one short line", "小明小明小明", 100, {60, 12}},
      {"wraps at the width", std::string("周末的老街光线刚好周末的老街光线刚好"), 100, {100, 24}},
      {"blanks are one line", "   ", 100, {15, 12}},
      {"line breaks", "a\nb\n", 100, {5, 24}},
      {"emoji count wide", "😄😄 ok", 100, {35, 12}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto label = UILabel::initWithFrame(CGRectMake(0, 0, c.width, 20));
    label->setFont(UIFont::systemFontOfSize(10));
    // One line set on the label: the measure still wraps, as the cells expect.
    label->setNumberOfLines(1);
    label->setText(c.text);
    EXPECT_EQ(TextSize::textSize(*label), c.size);
  }
}

TEST(TextSizeTest, TextViewDropsStylingAndMeasuresItsLayout) {
  const struct {
    const char* name;
    std::string text;
    CGSize size;
  } cases[] = {
      // Width at the view's 100 points; height from the text container (less
      // 5 points of padding on each side), 9 Chinese characters to a line.
      {"one line", "小明小明", {40, 12}},
      {"two lines in the container", "周末的老街光线刚好周末的老街", {100, 24}},
      {"a break at the end adds the cursor's line", "ok\n", {10, 24}},
      {"empty: the cursor's line", "", {0, 12}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto view = UITextView::initWithFrame(CGRectMake(0, 0, 100, 200));
    view->setFont(UIFont::systemFontOfSize(10));
    view->setAttributedText(NSAttributedString(c.text, {{NSFontAttributeName, UIFont::systemFontOfSize(30)}}));
    EXPECT_EQ(TextSize::textSize(*view), c.size);
    EXPECT_EQ(view->text(), c.text);
    if (!c.text.empty()) {
      EXPECT_FALSE(attributeAs<UIFont>(view->attributedText().attributesAtIndex_effectiveRange(0), NSFontAttributeName));
    }
  }
}

TEST(TextSizeTest, FontAttributeCoversOnlyTheRange) {
  NSMutableAttributedString text("@小明 你好");
  Helper::addFontAttribute_range(text, UIFont::boldSystemFontOfSize(15), NSMakeRange(0, 3));
  const auto font = attributeAs<UIFont>(text.attributesAtIndex_effectiveRange(2), NSFontAttributeName);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->pointSize(), 15);
  EXPECT_FALSE(attributeAs<UIFont>(text.attributesAtIndex_effectiveRange(3), NSFontAttributeName));
}

}  // namespace
