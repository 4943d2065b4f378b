// The @/# label marks mentions and tags as links by colour, the activity
// label is one white link, and a still touch on a link reports it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frame/views/ZavoActivityLabel.h"
#include "app/frame/views/ZavoAtLabel.h"
#include "app/frame/views/ZavoColors.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Finger.h"
#include "tests/app/frame/views/ViewsTestSupport.h"

namespace {

// Gathers the text of each link in the label's order, so a case compares the whole set against one
// vector.
std::vector<std::string> linkTexts(const LinkLabel& label) {
  std::vector<std::string> texts;
  for (const auto& link : label.links()) texts.push_back(link.text);
  return texts;
}

// A point of the label over the character at `index` (in window coordinates).
std::optional<CGPoint> pointOverCharacter(const UILabel& label, unsigned long index) {
  // Scans the bounds from pixel centres in one-point steps, row by row, and returns the first
  // point whose character index matches; nullopt when no point of the bounds lands on that
  // character.
  const CGRect bounds = label.bounds();
  for (CGFloat y = 0.5; y < bounds.size.height; y += 1) {
    for (CGFloat x = 0.5; x < bounds.size.width; x += 1) {
      if (label.characterIndexAtPoint(CGPointMake(x, y)) == index) {
        return label.convertPoint_toView(CGPointMake(x, y), nullptr);
      }
    }
  }
  return std::nullopt;
}

// One report of a selection handler: the range and the link text it was given.
struct Tapped {
  NSRange range;
  std::string text;
};

class LinkLabelsTest : public ViewsTest {
 protected:
  template <typename Label>
  std::shared_ptr<Label> shown(const std::string& text) {
    // The label sits inside home's view and the loop runs until idle, so it is laid out and drawn
    // in the window before any point is looked up over it.
    auto label = Label::initWithFrame(CGRectMake(10, 100, 300, 200));
    label->setText(text);
    label->setSelectionHandler([this](NSRange range, const std::string& link) { taps.push_back({range, link}); });
    home->view()->addSubview(label);
    RunLoopTesting::runUntilIdle();
    return label;
  }
  // Every report from labels made by shown, in order; only a test clears it.
  std::vector<Tapped> taps;
};

TEST_F(LinkLabelsTest, MentionsAndTagsBecomeLinksAsTyped) {
  const struct {
    const char* text;
    std::vector<std::string> links;
  } cases[] = {
      {"你好 @小明 今天去拍照", {"@小明"}},
      {"@@bob 你好", {"@bob"}},
      {"最后一个字是 @", {}},
      {"@ 小明 @\n@", {}},
      {"@小明@", {"@小明"}},
      {"看 #街拍# 好看", {"#街拍#"}},
      {"#街拍 好看", {"#街拍"}},
      {"@小明\n#夜景\n好", {"@小明", "#夜景"}},
      {"@小明@小红 一起", {"@小明@小红"}},
      {"【城市夜色】#夜景#", {"#夜景#"}},
      {"没有引用的文字", {}},
      {"", {}},
      {"📷@小明 🌃", {"@小明"}},
  };
  // A fresh label for each case, so no link from an earlier text carries over.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto label = ZavoAtLabel::init();
    label->setText(c.text);
    // The text reads back unchanged: marking links leaves every @ and # in place.
    EXPECT_EQ(label->text(), c.text);
    EXPECT_EQ(linkTexts(*label), c.links);
    for (const auto& link : label->links()) EXPECT_EQ(link.color, ZavoColors::link());
  }
}

TEST_F(LinkLabelsTest, TheAtLabelShowsBlackTextInItsFontOverManyLines) {
  const auto label = ZavoAtLabel::init();
  label->setText("看 #街拍# 好看");
  // Zero lines means no limit, so long texts wrap instead of being cut.
  EXPECT_EQ(label->numberOfLines(), 0);
  EXPECT_EQ(label->lineBreakMode(), NSLineBreakMode::ByWordWrapping);
  const NSAttributedString shown = label->attributedText();
  const NSAttributes plain = shown.attributesAtIndex_effectiveRange(0);
  ASSERT_TRUE(attributeAs<UIColor>(plain, NSForegroundColorAttributeName));
  EXPECT_EQ(*attributeAs<UIColor>(plain, NSForegroundColorAttributeName), UIColor::blackColor());
  ASSERT_TRUE(attributeAs<UIFont>(plain, NSFontAttributeName));
  EXPECT_EQ(*attributeAs<UIFont>(plain, NSFontAttributeName), UIFont::systemFontOfSize(15));
  EXPECT_EQ(label->linkHighlightColor(), UIColor::colorWithRed_green_blue_alpha(0.8, 0.8, 0.8, 1));

  // A new text drops the old links; a changed link colour applies to the next text.
  label->setLinkColor(UIColor::redColor());
  label->setText("@小明");
  ASSERT_EQ(label->links().size(), 1u);
  EXPECT_EQ(label->links()[0].color, UIColor::redColor());
  // "@小明" is the @ and two characters, each one UTF-16 unit, hence range (0, 3).
  EXPECT_EQ(label->links()[0].range, NSMakeRange(0, 3));
}

TEST_F(LinkLabelsTest, AStillTouchOnALinkReportsItsRangeAndText) {
  const auto label = shown<ZavoAtLabel>("看 #街拍# 好看");
  // In "看 #街拍# 好看", index 3 is "街", inside the tag spanning 2 to 5; index 0 is "看", outside any
  // link.
  const auto onTag = pointOverCharacter(*label, 3);
  const auto onPlain = pointOverCharacter(*label, 0);
  ASSERT_TRUE(onTag && onPlain);

  // The plain tap comes first, so an empty taps proves a tap off a link reports nothing before the
  // tag's report is counted.
  ASSERT_TRUE(Finger::tap(*onPlain));
  EXPECT_TRUE(taps.empty());
  ASSERT_TRUE(Finger::tap(*onTag));
  ASSERT_EQ(taps.size(), 1u);
  EXPECT_EQ(taps[0].text, "#街拍#");
  EXPECT_EQ(taps[0].range, NSMakeRange(2, 4));
}

TEST_F(LinkLabelsTest, TheActivityLabelIsOneWhiteLinkTappedAnywhere) {
  const std::string title = "城市夜色 摄影大赛 @主办方 #夜景#";
  const auto label = shown<ZavoActivityLabel>(title);
  ASSERT_EQ(label->links().size(), 1u);
  EXPECT_EQ(label->links()[0].text, title);
  EXPECT_EQ(label->links()[0].color, UIColor::whiteColor());
  EXPECT_EQ(label->numberOfLines(), 0);

  // The first, middle and last character each report the same whole-title range, showing the label
  // is a single link end to end.
  const unsigned long length = Text::length(title);
  for (const unsigned long index : {0ul, length / 2, length - 1}) {
    SCOPED_TRACE(index);
    const auto point = pointOverCharacter(*label, index);
    ASSERT_TRUE(point);
    // Cleared per index so each tap must report exactly once on its own.
    taps.clear();
    ASSERT_TRUE(Finger::tap(*point));
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].text, title);
    EXPECT_EQ(taps[0].range, NSMakeRange(0, length));
  }

  // White whatever its link colour says.
  label->setLinkColor(UIColor::redColor());
  // setText rebuilds the link after the colour change, so the check sees the colour the next text
  // gets.
  label->setText("春日人像");
  EXPECT_EQ(label->links()[0].color, UIColor::whiteColor());
}

}  // namespace
