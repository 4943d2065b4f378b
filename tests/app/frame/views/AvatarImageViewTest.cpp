// The round avatar: its shape and border, and a tap that asks the owner for
// the user and pushes that user's profile page on the root stack.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/base/storage/EncryptedPreferences.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/people/PersonalProfileTableViewController.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINib.h"
#include "tests/app/frame/views/ViewsTestSupport.h"

namespace {

// Acts as the avatar's delegate and records each callback, in order, in calls. The id it gives is
// nothing when answersId is false. Otherwise it gives the fixed answer, or the avatar's tag when
// there is no fixed answer. An answer of 0 is still an answer, so it returns 0 and does not fall
// back to the tag.
class Owner : public AvatarImageViewDelegate {
 public:
  explicit Owner(std::optional<NSInteger> answer, bool answersId = true) : answer_(answer), answersId_(answersId) {}
  std::optional<NSInteger> userIDForAvatarImageVIew(AvatarImageView& avatar) override {
    calls.push_back("userID");
    if (!answersId_) return std::nullopt;
    return answer_ ? answer_ : std::optional<NSInteger>(avatar.tag());
  }
  void userWillCilckAvatarImageView(AvatarImageView&) override { calls.push_back("willClick"); }
  std::vector<std::string> calls;

 private:
  std::optional<NSInteger> answer_;
  bool answersId_;
};

class AvatarImageViewTest : public ViewsTest {
 protected:
  // Puts a 40 by 40 avatar with the given tag and owner on the home screen. Interaction is
  // switched on here because a new avatar starts with it off.
  std::shared_ptr<AvatarImageView> avatarOnScreen(const std::shared_ptr<Owner>& owner, NSInteger tag = 0) {
    auto avatar = AvatarImageView::initWithFrame(CGRectMake(20, 100, 40, 40));
    avatar->setUserInteractionEnabled(true);
    avatar->setTag(tag);
    avatar->setDelegate(owner);
    home->view()->addSubview(avatar);
    RunLoopTesting::runUntilIdle();
    return avatar;
  }
  // The profile page on top of the stack after the taps, if one was pushed.
  std::shared_ptr<PersonalProfileTableViewController> pushedProfile() {
    // Drains the run loop first, so a push started by the tap has completed before the top of the
    // stack is read.
    RunLoopTesting::runUntilIdle();
    return std::dynamic_pointer_cast<PersonalProfileTableViewController>(navigation->topViewController());
  }
};

// In every round the owner hears willClick before it is asked for the id, and there are exactly
// two calls even when no page follows. A page opens for any id other than 0 and holds that id as
// text. It is the custom variant unless the id matches the signed-in user, so with nobody signed
// in even id 7 gets a custom page.
TEST_F(AvatarImageViewTest, ATapOpensTheProfileOfTheUserTheOwnerNames) {
  const struct {
    const char* name;
    std::optional<std::string> signedInId;
    std::optional<NSInteger> answer;  // nullopt: the avatar's tag
    bool answersId;
    bool pushed;
    bool custom;
    const char* userId;
  } cases[] = {
      {"another user", "7", 8, true, true, true, "8"},
      {"the tag as id", "7", std::nullopt, true, true, true, "42"},
      {"one's own avatar", "7", 7, true, true, false, "7"},
      {"nobody signed in", std::nullopt, 7, true, true, true, "7"},
      {"no user (0)", "7", 0, true, false, false, ""},
      {"an owner that only hears the tap", "7", 8, false, false, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.signedInId) {
      signIn("token-abc", *c.signedInId);
    } else {
      EncryptedPreferences::removeEncryptedValueForKey("user_id");
    }
    // Each round starts from the home screen, so the page checked is the one this round's tap
    // pushed.
    navigation->popToRootViewControllerAnimated(false);
    const auto owner = std::make_shared<Owner>(c.answer, c.answersId);
    const auto avatar = avatarOnScreen(owner, 42);
    ASSERT_TRUE(Finger::tap(avatar));
    EXPECT_EQ(owner->calls.front(), "willClick") << "told first";
    EXPECT_EQ(owner->calls.size(), 2u);
    const auto profile = pushedProfile();
    ASSERT_EQ(profile != nullptr, c.pushed);
    if (!profile) continue;
    EXPECT_EQ(profile->isCustom(), c.custom);
    EXPECT_EQ(profile->userID(), c.userId);
    avatar->removeFromSuperview();
  }
}

// Two taps push two pages on top of home, which makes a stack of 3. With interaction off, the
// owner's call count stays at the 4 from those two taps. After the last shared pointer to the
// owner is reset, a tap pushes nothing, so the avatar does not keep its owner alive.
TEST_F(AvatarImageViewTest, EveryTapPushesAPageAndAnAvatarWithoutTouchesOrOwnerOpensNothing) {
  signIn("token-abc", "7");
  auto owner = std::make_shared<Owner>(8);
  const auto avatar = avatarOnScreen(owner);
  ASSERT_TRUE(Finger::tap(avatar));
  RunLoopTesting::runUntilIdle();
  // The same avatar tapped again (as one in a header of the page just opened).
  avatar->tapArea()->sendActionsForControlEvents(UIControlEventTouchUpInside);
  RunLoopTesting::runUntilIdle();
  EXPECT_EQ(stack().size(), 3u) << "the same profile twice is two pages";
  navigation->popToRootViewControllerAnimated(false);
  RunLoopTesting::runUntilIdle();

  avatar->setUserInteractionEnabled(false);
  Finger::tap(avatar);
  EXPECT_EQ(owner->calls.size(), 4u) << "a picture only takes no taps";

  avatar->setUserInteractionEnabled(true);
  owner.reset();
  ASSERT_TRUE(Finger::tap(avatar));
  EXPECT_EQ(stack().size(), 1u) << "the owner went away";
}

// A 40 by 30 frame is not square, so it logs kSizeWarning. The corner radius is half the height,
// 30 / 2 = 15. The tap area spans the bounds, (0, 0, 40, 30), and sits above the hidden label in
// subview order.
TEST_F(AvatarImageViewTest, ItIsRoundWithItsPartsOverThePicture) {
  Log::setCapturing(true);
  const auto avatar = AvatarImageView::initWithFrame(CGRectMake(5, 6, 40, 30));
  bool warned = false;
  for (const auto& line : Log::takeCaptured()) warned = warned || line.find(AvatarImageView::kSizeWarning) != std::string::npos;
  Log::setCapturing(false);
  EXPECT_TRUE(warned);
  EXPECT_EQ(avatar->layer()->cornerRadius(), 15) << "half the height, square or not";
  EXPECT_TRUE(avatar->clipsToBounds());
  EXPECT_EQ(avatar->uid(), 1);
  EXPECT_FALSE(avatar->isUserInteractionEnabled());
  ASSERT_EQ(avatar->subviews().size(), 2u);
  EXPECT_EQ(avatar->subviews()[0], avatar->lab());
  EXPECT_EQ(avatar->subviews()[1], avatar->tapArea()) << "the tap area covers the label";
  EXPECT_TRUE(avatar->lab()->isHidden());
  EXPECT_EQ(avatar->lab()->frame(), CGRectMake(5, 6, 40, 30));
  EXPECT_EQ(avatar->lab()->font(), UIFont::systemFontOfSize(13));
  EXPECT_EQ(avatar->tapArea()->frame(), CGRectMake(0, 0, 40, 30));
}

// Without explicit values the border width is 0 and the colour light grey. A negative width is
// stored as given, but the layer draws no border, and clearing the colour falls back to grey. An
// avatar built from an image takes the image's 50 by 50 size as its frame, so its radius is 25 and
// its tap area matches.
TEST_F(AvatarImageViewTest, TheBorderFollowsWidthAndColour) {
  const auto grey = UIColor::lightGrayColor();
  const auto red = UIColor::redColor();
  const auto plain = AvatarImageView::initWithFrame(CGRectMake(0, 0, 40, 40));
  EXPECT_EQ(plain->borderWidth(), 0);
  EXPECT_EQ(plain->layer()->borderWidth(), 0);
  EXPECT_EQ(plain->layer()->borderColor(), grey);

  const auto framed = AvatarImageView::initWithFrame_borderColor_borderWidth(CGRectMake(0, 0, 60, 60), red, 2);
  EXPECT_EQ(framed->layer()->borderWidth(), 2);
  EXPECT_EQ(framed->layer()->borderColor(), red);
  EXPECT_EQ(framed->layer()->cornerRadius(), 30);
  framed->setBorderWidth(-3);
  EXPECT_EQ(framed->borderWidth(), -3);
  EXPECT_EQ(framed->layer()->borderWidth(), 0) << "negative: no border";
  framed->setBorderColor(std::nullopt);
  EXPECT_EQ(framed->layer()->borderColor(), grey);

  const auto picture = UIImage::imageWithPixels(50, 50, CGPixelFormat::RGBA8Premultiplied, Bytes(50 * 50 * 4, 0x80));
  const auto fromImage = AvatarImageView::initWithImage_borderColor_borderWidth(picture, red, 1);
  EXPECT_EQ(fromImage->frame(), CGRectMake(0, 0, 50, 50));
  EXPECT_EQ(fromImage->image(), picture);
  EXPECT_EQ(fromImage->layer()->cornerRadius(), 25);
  EXPECT_EQ(fromImage->tapArea()->frame(), CGRectMake(0, 0, 50, 50));
}

// Avatars made from layout text report a border width of -1 until one is set, and the layer then
// draws no border. The radius still follows each frame's height: 50 / 2 = 25 and 30 / 2 = 15. The
// second avatar's width and colour from the text reach its layer.
TEST_F(AvatarImageViewTest, ALayoutFilesAvatarHasNoBorderUntilAWidthIsSetAndTakesTapsOverItsFrame) {
  AvatarImageView::registerLayoutClass();
  const auto nib = UINib::nibWithText("AvatarRow", R"({"objects": [{"class": "UIView", "frame": [0, 100, 320, 60],
      "subviews": [
        {"class": "AvatarImageView", "frame": [8, 5, 50, 50], "properties": {"userInteractionEnabled": true, "tag": 9}},
        {"class": "AvatarImageView", "frame": [70, 5, 30, 30], "properties": {"borderWidth": 2, "borderColor": [255, 0, 0]}}
      ]}]})");
  NSError error;
  const auto row = nib->instantiateLastTopLevelObject(nullptr, &error);
  ASSERT_TRUE(row) << error.description();
  const auto first = std::dynamic_pointer_cast<AvatarImageView>(row->subviews()[0]);
  const auto second = std::dynamic_pointer_cast<AvatarImageView>(row->subviews()[1]);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->borderWidth(), -1);
  EXPECT_EQ(first->layer()->borderWidth(), 0);
  EXPECT_EQ(first->layer()->cornerRadius(), 25);
  EXPECT_EQ(first->tapArea()->frame(), CGRectMake(0, 0, 50, 50));
  EXPECT_EQ(second->layer()->borderWidth(), 2);
  EXPECT_EQ(second->layer()->borderColor(), UIColor::redColor());
  EXPECT_EQ(second->layer()->cornerRadius(), 15);
  first->setBorderWidth(0);
  EXPECT_EQ(first->layer()->borderWidth(), 0);

  signIn("token-abc", "7");
  // An owner with no fixed answer returns the avatar's tag, so the page must show the 9 given in
  // the layout text.
  const auto owner = std::make_shared<Owner>(std::nullopt);
  first->setDelegate(owner);
  home->view()->addSubview(row);
  RunLoopTesting::runUntilIdle();
  // (40, 40) lies inside the 50 by 50 avatar but 15 points right of and below its centre at (25,
  // 25). Converting it to window coordinates gives the spot for the finger.
  const CGPoint offCentre = first->convertPoint_toView(CGPointMake(40, 40), nullptr);
  ASSERT_TRUE(Finger::tap(offCentre, window)) << "inside the avatar, off its centre";
  EXPECT_EQ(owner->calls.size(), 2u);
  const auto profile = pushedProfile();
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->userID(), "9");
}

}  // namespace
