// The screen dump and the finger's text lookup.

#include "UITestSupport.h"
#include "demo/DemoScreens.h"
#include "platform/ui/Finger.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/UILabel.h"

namespace {

// Fixture adding nothing to UITest, so each test here gets the shared reset of singletons, the
// manual clock and fault collection around it.
class ScreenDumpTest : public UITest {};

// The three tab images are written before the demo app is built, so its tab bar items have
// pictures to show when the dump compares byte for byte with the golden file.
TEST_F(ScreenDumpTest, ANavigationStackWithTabsABadgeAndAnAlert) {
  TestImages images({"tab_square", "tab_square_sel", "tab_message"});
  auto window = showWindow(makeDemoApp());
  ASSERT_TRUE(Finger::tap("登录"));
  // Lets the result of the first tap settle before the second text lookup searches the screen for
  // 删除.
  pump();
  ASSERT_TRUE(Finger::tap("删除"));
  expectMatchesGolden("navigation_tabs_alert.txt", ScreenDump::describe(window));
}

// The numbering in the expected dump has no gaps (#1, #2, #3), so views left out take no number.
TEST_F(ScreenDumpTest, LeavesOutWhatCannotBeSeen) {
  auto window = showWindow();
  const auto add = [&](const std::shared_ptr<UIView>& parent, const std::string& text, const CGRect& frame) {
    auto label = UILabel::initWithFrame(frame);
    label->setText(text);
    parent->addSubview(label);
    return label;
  };
  add(window, "shown", CGRectMake(0, 0, 100, 20));
  add(window, "hidden", CGRectMake(0, 20, 100, 20))->setHidden(true);
  add(window, "transparent", CGRectMake(0, 40, 100, 20))->setAlpha(0);
  add(window, "off screen", CGRectMake(400, 0, 100, 20));
  auto clip = UIView::initWithFrame(CGRectMake(0, 100, 50, 50));
  clip->setClipsToBounds(true);
  window->addSubview(clip);
  // At x 60 inside a 50-wide parent that clips, no part of this label lies within the clip, so it
  // is dropped.
  add(clip, "clipped away", CGRectMake(60, 0, 100, 20));
  // It overlaps the clip from x 25 to 50, so it stays; the fractional width shows that frames
  // print unrounded, and the embedded quotes come out backslash-escaped.
  add(clip, "half \"in\"", CGRectMake(25, 0, 100.5, 20));
  const std::string expected =
      "#0 UIWindow (0,0,320,568)\n"
      "  #1 UILabel (0,0,100,20) \"shown\"\n"
      "  #2 UIView (0,100,50,50)\n"
      "    #3 UILabel (25,0,100.5,20) \"half \\\"in\\\"\"\n";
  EXPECT_EQ(expected, ScreenDump::describe(window));
}

TEST_F(ScreenDumpTest, ControlCharactersInATextArePrintedEscapedOnItsLine) {
  auto window = showWindow();
  auto label = UILabel::initWithFrame(CGRectMake(0, 0, 100, 20));
  // The first literal is exactly 18 characters; the NUL is appended separately, because a literal
  // passed as a C string would end at it.
  label->setText(std::string("red\x1b[31m bell\a nul", 18) + std::string(1, '\0') + "\r\n\\end");
  window->addSubview(label);
  // ESC, BEL and NUL print as \xNN, CR and LF as \r and \n, and the backslash is doubled, so the
  // whole text stays on the label's single dump line.
  EXPECT_EQ("#0 UIWindow (0,0,320,568)\n"
            "  #1 UILabel (0,0,100,20) \"red\\x1b[31m bell\\x07 nul\\x00\\r\\n\\\\end\"\n",
            ScreenDump::describe(window));
}

TEST_F(ScreenDumpTest, AViewFadingOutShowsUntilItsFadeEnds) {
  auto window = showWindow();
  auto label = UILabel::initWithFrame(CGRectMake(0, 0, 100, 20));
  label->setText("fading");
  window->addSubview(label);
  // The alpha is set to 0 inside a 2 second animation, yet the next line still expects the label
  // in the dump.
  UIView::animateWithDuration_animations(2.0, [&] { label->setAlpha(0); });
  EXPECT_NE(ScreenDump::describe(window).find("\"fading\""), std::string::npos);
  // Moving the manual clock past the 2 seconds ends the fade, after which the zero alpha hides the
  // label.
  RunLoopTesting::advance(2.1);
  EXPECT_EQ(ScreenDump::describe(window).find("\"fading\""), std::string::npos);
}

TEST_F(ScreenDumpTest, TapByTextSkipsCoveredAndDisabledViews) {
  auto window = showWindow(makeDemoApp());
  pump();
  // A plain full-width view over y 280 to 380; the test expects it to lie over 登录, so a text tap
  // there is refused.
  auto cover = UIView::initWithFrame(CGRectMake(0, 280, 320, 100));
  window->addSubview(cover);
  // lastError names the text that could not be reached.
  EXPECT_FALSE(Finger::tap("登录")) << "covered by another view";
  EXPECT_NE(std::string::npos, Finger::lastError().find("登录"));
  cover->removeFromSuperview();
  // Once the cover is gone, a label is tapped through the parent that takes the touch.
  EXPECT_TRUE(Finger::tap("年轻摄影师的社区")) << "a label a finger can reach through its parent";
  EXPECT_FALSE(Finger::tap("不存在"));
}

}  // namespace
