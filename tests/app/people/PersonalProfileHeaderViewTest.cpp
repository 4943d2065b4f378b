// The profile header from its layout file: outlets, styling, the new-fans
// badge, the tab indicator and the avatar tap.

#include <gtest/gtest.h>

#include "app/frame/views/AvatarImageView.h"
#include "app/people/PersonalProfileHeaderView.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"
#include "tests/app/frame/FrameTestSupport.h"

namespace {

// Records, in order, each avatar view handed to didClickedAvatarImageView, so a test can count the
// header's tap deliveries and check which view was passed.
class AvatarTaps : public AvatarImageViewDelegate {
 public:
  void didClickedAvatarImageView(AvatarImageView& view) override { tapped.push_back(&view); }
  // Raw pointers that do not own the views; they stay valid only while the header holding the
  // avatar is alive, which the fixture keeps for the length of a test.
  std::vector<AvatarImageView*> tapped;
};

// Answers only the profile-opening operations, not the header's.
class ProfileOpener : public AvatarImageViewDelegate {
 public:
  // Returns the fixed id 7 for any avatar and overrides nothing else, so as the header's delegate
  // it gives the tap no header operation to reach.
  std::optional<NSInteger> userIDForAvatarImageVIew(AvatarImageView&) override { return 7; }
};

class PersonalProfileHeaderViewTest : public FrameTest {
 protected:
  // Each test gets a header built by the layout factory and placed in a shown key window, so
  // frames are laid out and simulated taps can find the views; the ASSERT_NE ends SetUp before a
  // null header could be added.
  void SetUp() override {
    FrameTest::SetUp();
    header = PersonalProfileHeaderView::instancePersonalProfileHeaderView();
    ASSERT_NE(header, nullptr);
    window = showKeyWindow();
    window->addSubview(header);
  }
  std::shared_ptr<PersonalProfileHeaderView> header;
  std::shared_ptr<UIWindow> window;
};

TEST_F(PersonalProfileHeaderViewTest, LayoutFillsEveryOutletAndStylesTheHeader) {
  // Once built, the header has the class constant kHeight as its height.
  EXPECT_EQ(header->frame().size.height, PersonalProfileHeaderView::kHeight);
  // Each listed outlet must be connected after loading; a missing one shows up as a null entry in
  // this loop.
  for (const auto& view : std::vector<std::shared_ptr<UIView>>{
           header->vc(), header->followView(), header->fansView(), header->avatar(), header->backImg(),
           header->userNameLabel(), header->profileLabel(), header->editButton(), header->messageButton(),
           header->followButton(), header->imageCount(), header->activityCount(), header->followCount(),
           header->fansCount(), header->selectImageButton(), header->selectFollowButton(),
           header->selectFansButton()})
    EXPECT_NE(view, nullptr);

  EXPECT_EQ(header->backgroundColor(), UIColor::whiteColor());
  EXPECT_FLOAT_EQ(header->avatar()->borderWidth(), 2.5f);
  // The avatar ring is white at half opacity, 2.5 points wide.
  EXPECT_EQ(header->avatar()->borderColor(), UIColor::whiteColor().colorWithAlphaComponent(0.5));
  // The edit, message and follow buttons share a 1-point border with 3-point corners.
  for (const auto& button : {header->editButton(), header->messageButton(), header->followButton()}) {
    EXPECT_EQ(button->layer()->borderWidth(), 1);
    EXPECT_EQ(button->layer()->cornerRadius(), 3);
  }
  // The badge sits in the fans area, centred on the fans count's top-right corner, hidden.
  const auto dot = header->redDot();
  EXPECT_EQ(dot->superview(), header->fansView());
  EXPECT_TRUE(dot->isHidden());
  const CGRect count = header->fansCount()->frame();
  // An 18 by 18 dot offset by half its size: with the fans count at x 100, y 20, width 40, its max
  // x is 140 and min y is 20, so the dot's frame is (131, 11, 18, 18) and its centre lands on
  // (140, 20).
  EXPECT_EQ(dot->frame(), CGRectMake(CGRectGetMaxX(count) - 9, CGRectGetMinY(count) - 9, 18, 18));
  // The number is drawn by countLabel inside the dot, so hiding the dot hides the number too.
  EXPECT_EQ(header->countLabel()->superview(), dot);
}

TEST_F(PersonalProfileHeaderViewTest, FansBadgeShowsTheCountUpToNineThenNinePlus) {
  struct Case {
    const char* count;
    bool shown;
    const char* text;
  };
  // Anything that is no count above zero shows no badge, never "(null)".
  const Case cases[] = {{"0", false, "0"},  {"1", true, "1"},       {"9", true, "9"},   {"10", true, "9+"},
                        {"57", true, "9+"}, {"1200", true, "9+"},   {"新", false, "0"}, {"", false, "0"},
                        {"(null)", false, "0"}, {"-2", false, "0"}, {"0", false, "0"}};
  // Cases run in order on one header, so each also checks the change from the previous state, e.g.
  // "1200" to "新" must hide a shown badge and reset its text to "0".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    header->setFansTipCount(c.count);
    // The getter gives back the string exactly as set, even when it is not a count.
    EXPECT_EQ(header->fansTipCount(), c.count);
    EXPECT_EQ(!header->redDot()->isHidden(), c.shown);
    EXPECT_EQ(header->countLabel()->text(), c.text);
  }
}

// Once the dot is taken out of its superview, a later count does not put it back, though its label
// still takes the new text.
TEST_F(PersonalProfileHeaderViewTest, BadgeTakenOffStaysOffForThatHeader) {
  header->redDot()->removeFromSuperview();
  header->setFansTipCount("3");
  EXPECT_EQ(header->redDot()->superview(), nullptr);
  EXPECT_EQ(header->countLabel()->text(), "3");
}

TEST_F(PersonalProfileHeaderViewTest, StatusMovesTheIndicatorUnderItsTabAndMarksIt) {
  // The indicator's vertical centre sits 2 points above the image tab's bottom edge and stays
  // there; only its x moves to the chosen tab's middle.
  const CGFloat y = CGRectGetMaxY(header->selectImageButton()->frame()) - 2;
  EXPECT_EQ(header->line()->center(), CGPointMake(CGRectGetMidX(header->selectImageButton()->frame()), y));
  struct Case {
    NSInteger status;
    std::shared_ptr<UIButton> tab;
  };
  // Cases run in sequence: status 0 expects the fans tab, where status 3 left the indicator;
  // status 1 brings it back under the image tab.
  const Case cases[] = {{2, header->selectFollowButton()},
                        {3, header->selectFansButton()},
                        {0, header->selectFansButton()},
                        {1, header->selectImageButton()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    header->setStatus(c.status);
    EXPECT_EQ(header->status(), c.status);
    // The move is animated: the last animation added to the indicator's layer must last 0.2
    // seconds, and advancing 0.3 seconds lets it finish before the centre is read.
    const auto keys = header->line()->layer()->animationKeys();
    ASSERT_FALSE(keys.empty());
    EXPECT_DOUBLE_EQ(header->line()->layer()->animationForKey(keys.back())->duration(), 0.2);
    RunLoopTesting::advance(0.3);
    EXPECT_EQ(header->line()->center(), CGPointMake(CGRectGetMidX(c.tab->frame()), y));
    // The current tab shows selected and takes no taps; the others take them.
    for (const auto& tab : {header->selectImageButton(), header->selectFollowButton(), header->selectFansButton()}) {
      // The tab's title is printed on failure so the failing tab can be told apart.
      EXPECT_EQ(tab->isSelected(), tab == c.tab) << tab->currentTitle().value_or("");
      EXPECT_EQ(tab->isUserInteractionEnabled(), tab != c.tab) << tab->currentTitle().value_or("");
    }
  }
  // Made and moved, never shown.
  EXPECT_EQ(header->line()->superview(), nullptr);
}

TEST_F(PersonalProfileHeaderViewTest, AvatarTapReachesOnlyTheHeadersDelegate) {
  // The avatar is made tappable first so that Finger::tap reaches it.
  header->avatar()->setUserInteractionEnabled(true);
  // No delegate, and a delegate without the header's operation: nothing happens.
  EXPECT_TRUE(Finger::tap(header->avatar()));
  const auto opener = std::make_shared<ProfileOpener>();
  header->setAvatarDelegate(opener);
  EXPECT_TRUE(Finger::tap(header->avatar()));
  // Lets any work queued by the tap run, so a delayed effect of ProfileOpener would appear before
  // the next delegate is set.
  RunLoopTesting::runUntilIdle();

  const auto taps = std::make_shared<AvatarTaps>();
  header->setAvatarDelegate(taps);
  EXPECT_TRUE(Finger::tap(header->avatar()));
  // Only the tap made after AvatarTaps was set is recorded; the earlier two reached no recorder.
  ASSERT_EQ(taps->tapped.size(), 1u);
  EXPECT_EQ(taps->tapped[0], header->avatar().get());
  // The avatar's own profile-opening delegate is left unset.
  EXPECT_EQ(header->avatar()->delegate(), nullptr);
}

}  // namespace
