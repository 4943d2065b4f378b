// The label with tappable ranges: links found by colour, and which touches
// reach the selection handler.

#include "platform/ui/Finger.h"
#include "platform/ui/LinkLabel.h"
#include "tests/platform/ui/UITestSupport.h"
#include "tests/platform/ui/text/TextTestSupport.h"

namespace {

// Any colour other than the skip colour marks a link; this one stands for an ordinary link.
const UIColor kLink = UIColor::rgb255(32, 69, 133);
const UIColor kBlack = UIColor::blackColor();

struct Stretch {
  NSRange range;
  UIColor color;
};

// The whole text gets the base colour, then each stretch overrides the foreground colour on its
// range, given in UTF-16 units.
NSAttributedString colouredText(const std::string& text, const UIColor& base, const std::vector<Stretch>& stretches) {
  NSMutableAttributedString s(text, {{NSFontAttributeName, UIFont::systemFontOfSize(10)},
                                     {NSForegroundColorAttributeName, base}});
  for (const auto& st : stretches) s.addAttribute_value_range(NSForegroundColorAttributeName, st.color, st.range);
  return s;
}

std::shared_ptr<LinkLabel> makeLabel(const NSAttributedString& text) {
  // The label sits at y 100 with one 12-point line, so window points at y 106 fall on the text.
  auto label = LinkLabel::initWithFrame(CGRectMake(0, 100, 300, 12));
  label->setNumberOfLines(0);
  label->setAttributedText(text);
  // Black is the skip colour: runs in any other colour, alpha included, become links.
  label->setLinkDetectionSkipColor(kBlack);
  label->setLinkHighlightColor(UIColor::colorWithWhite_alpha(0.8, 1));
  label->setAutomaticLinkDetectionEnabled(true);
  return label;
}

TEST(LinkLabelTest, LinksAreTheRunsNotInTheSkipColour) {
  struct Case {
    const char* name;
    std::string text;
    UIColor base;
    std::vector<Stretch> stretches;
    std::vector<LinkLabel::Link> expected;
  };
  // For example, in "😀 @李" the emoji takes two UTF-16 units and the space one, so "@李" starts at 3
  // and is 2 units long.
  const Case cases[] = {
      {"one link", "hi @ann there", kBlack, {{{3, 4}, kLink}}, {{{3, 4}, "@ann", kLink}}},
      {"two links", "@a and #t#", kBlack, {{{0, 2}, kLink}, {{7, 3}, kLink}},
       {{{0, 2}, "@a", kLink}, {{7, 3}, "#t#", kLink}}},
      {"adjacent runs of one colour form one link", "@a@b x", kBlack, {{{0, 2}, kLink}, {{2, 2}, kLink}},
       {{{0, 4}, "@a@b", kLink}}},
      {"adjacent runs of two colours are two links", "@a@b x", kBlack,
       {{{0, 2}, kLink}, {{2, 2}, UIColor::redColor()}},
       {{{0, 2}, "@a", kLink}, {{2, 2}, "@b", UIColor::redColor()}}},
      {"ranges count UTF-16 units", "😀 @李", kBlack, {{{3, 2}, kLink}}, {{{3, 2}, "@李", kLink}}},
      {"black at alpha 0.8 is not the skip colour", "whole text", kBlack.colorWithAlphaComponent(0.8), {},
       {{{0, 10}, "whole text", kBlack.colorWithAlphaComponent(0.8)}}},
      {"only the skip colour", "plain", kBlack, {}, {}},
  };
  for (const auto& c : cases) {
    const auto label = makeLabel(colouredText(c.text, c.base, c.stretches));
    EXPECT_EQ(label->links(), c.expected) << c.name;
  }
}

TEST(LinkLabelTest, DetectionFollowsTheSwitchAndTheText) {
  const auto label = makeLabel(colouredText("@ann", kBlack, {{{0, 4}, kLink}}));
  label->setAutomaticLinkDetectionEnabled(false);
  // Turning detection off empties the links; turning it back on finds them again from the same
  // text.
  EXPECT_TRUE(label->links().empty());
  label->setAutomaticLinkDetectionEnabled(true);
  EXPECT_EQ(label->links().size(), 1u);
  // Plain text in a non-skip colour is one link.
  label->setTextColor(UIColor::whiteColor());
  // setText replaces the coloured text, so the whole string in the white text colour becomes one
  // link of 4 units.
  label->setText("活动名称");
  EXPECT_EQ(label->links(), (std::vector<LinkLabel::Link>{{{0, 4}, "活动名称", UIColor::whiteColor()}}));
}

class LinkLabelTouchTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    window_ = showWindow();
    log_ = newLog();
    // The container logs its own touches as "cell.began" and "cell.ended", in the same log as the
    // link handler.
    container_ = std::make_shared<TouchRecordingView>("cell", log_, CGRectMake(0, 0, 320, 200));
    window_->addSubview(container_);
    // "hi @ann there": "@ann" spans x 15-35 of the 10-point line.
    label_ = makeLabel(colouredText("hi @ann there", kBlack, {{{3, 4}, kLink}}));
    // Each handler call logs the link's location, its length and its text, for example "link 3+4
    // @ann".
    label_->setSelectionHandler([this](NSRange range, const std::string& text) {
      log_->push_back("link " + std::to_string(range.location) + "+" + std::to_string(range.length) + " " + text);
    });
    container_->addSubview(label_);
  }

  std::shared_ptr<UIWindow> window_;
  CallLog log_;
  std::shared_ptr<TouchRecordingView> container_;
  std::shared_ptr<LinkLabel> label_;
};

TEST_F(LinkLabelTouchTest, AStillTouchOnALinkCallsTheHandler) {
  // x 17 lies inside "@ann" (15–35), and y 106 is 6 points into the label's line.
  Finger::down({17, 106});
  ASSERT_TRUE(label_->highlightedLink());
  const auto shown = label_->displayedAttributedText();
  // While the finger is down, the highlight colour is applied as background on the link; index 4
  // falls inside its range 3–6.
  const auto* background = shown.attribute_atIndex_effectiveRange(NSBackgroundColorAttributeName, 4);
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(std::get<UIColor>(*background), UIColor::colorWithWhite_alpha(0.8, 1));
  Finger::up({17, 106});
  EXPECT_FALSE(label_->highlightedLink());
  EXPECT_EQ(*log_, (std::vector<std::string>{"link 3+4 @ann"}));
}

TEST_F(LinkLabelTouchTest, AMovedTouchCallsNothing) {
  Finger::down({17, 106});
  // A one-point move cancels the link tap, and the highlight is dropped.
  Finger::move({18, 106});
  Finger::up({18, 106});
  EXPECT_TRUE(log_->empty());
  EXPECT_FALSE(label_->highlightedLink());
}

TEST_F(LinkLabelTouchTest, TouchesOffTheLinksGoOnToTheViewBehind) {
  // x 2 falls on "h" and x 200 beyond the text. Both miss every link, so each tap reaches the
  // container as began and ended.
  Finger::tap(CGPointMake(2, 106));
  Finger::tap(CGPointMake(200, 106));
  EXPECT_EQ(*log_, (std::vector<std::string>{"cell.began", "cell.ended", "cell.began", "cell.ended"}));
}

}  // namespace
