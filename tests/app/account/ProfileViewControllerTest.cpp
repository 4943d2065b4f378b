// The profile step of sign-up: set-up, the nickname's length and blank
// rules, the avatar from the camera or the library, and the two requests of
// "下一步" whose answers, in either order, lead to the interest page.

#include <gtest/gtest.h>

#include "app/account/ProfileViewController.h"
#include "app/base/storage/EncryptedPreferences.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/GreenColorButton.h"
#include "app/people/DiscoverInterstTableViewController.h"
#include "platform/foundation/Base64.h"
#include "platform/image/UIImage.h"
#include "platform/net/HTTPRequestManager.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/Finger.h"
#include "platform/ui/ModalAlert.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIImagePickerController.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextInputMode.h"
#include "tests/app/base/UserInput.h"
#include "tests/app/account/AccountTestSupport.h"
#include "tests/support/Patience.h"

namespace {

// Checks the profile step of sign-up against a scripted server. SetUp signs a user in and opens
// the profile screen, and each test works its nickname field, avatar or next button. The answer
// helper holds the register_avatar and interest_list replies behind gates and releases them one at
// a time, checking that the next button comes back only after the second reply, so answer order
// and failures can be varied per case. kInterests is a one-entry interest list the interest page
// is expected to hold after a good step. Toasts, the source sheet and presented pickers are read
// back after the run loop settles.
const Value kInterests = Value::array({{{"interest_name", "街拍"}, {"interest_people", Value::array()}}});

class ProfileTest : public AccountTest {
 protected:
  void SetUp() override {
    AccountTest::SetUp();
    // The token given here is the one register_avatar must carry, as a later test checks.
    signIn("tok-new", "1042");
    screen = ProfileViewController::init();
    open(screen);
    // The three outlets come from the layout file, and the tests below use them without checking
    // again.
    ASSERT_TRUE(screen->nickNameTextField() && screen->avatar() && screen->nextSetpButton());
  }
  void tapNext() { ASSERT_TRUE(Finger::tap(screen->nextSetpButton())) << Finger::lastError(); }
  // Both answers scripted; the one named by `first` arrives first.
  void answer(const Reply& avatarReply, const Reply& interestReply, bool avatarFirst) {
    // A released gate stays open, so each attempt holds its replies by gates of its own.
    const std::string avatarGate = "avatar" + std::to_string(++attempts);
    const std::string interestGate = "interests" + std::to_string(attempts);
    server.reply("SjUser", "register_avatar", avatarReply.heldUntil(avatarGate));
    server.reply("SjUser", "interest_list", interestReply.heldUntil(interestGate));
    ASSERT_TRUE(UserInput::typeInto(screen->nickNameTextField(), "小新"));
    tapNext();
    // Request counts build up across calls on one screen, so waiting for `attempts` requests waits
    // for this attempt's own pair.
    server.waitForRequests("SjUser", "register_avatar", static_cast<std::size_t>(attempts));
    server.waitForRequests("SjUser", "interest_list", static_cast<std::size_t>(attempts));
    server.release(avatarFirst ? avatarGate : interestGate);
    // After the first release, exactly one post is still in flight, the held one. Waiting for that
    // count makes sure the first reply was handled before the button is checked.
    RunLoopTesting::waitUntil([] { return HTTPRequestManager::postsInFlight() == 1; }, kPatienceSeconds);
    RunLoopTesting::runUntilIdle();
    EXPECT_FALSE(screen->nextSetpButton()->isEnabled()) << "enabled only once both have answered";
    server.release(avatarFirst ? interestGate : avatarGate);
    // Releasing the second gate and waiting lets the last reply be handled, after which the button
    // and the network indicator reflect a finished attempt.
    waitForReplies();
    EXPECT_TRUE(screen->nextSetpButton()->isEnabled());
    EXPECT_FALSE(UIApplication::sharedApplication().isNetworkActivityIndicatorVisible());
  }

  int attempts = 0;
  std::shared_ptr<ProfileViewController> screen;
};

TEST_F(ProfileTest, ComesFromItsLayoutFileWithThePlaceholderAvatar) {
  EXPECT_EQ(screen->title(), "完善个人资料");
  EXPECT_EQ(screen->avatar()->image()->name(), "camera");
  EXPECT_EQ(screen->avatar()->borderWidth(), 1.0f);
  EXPECT_TRUE(screen->avatar()->isUserInteractionEnabled());
  EXPECT_EQ(screen->nickNameTextField()->layer()->borderWidth(), 1.0);
  EXPECT_EQ(screen->nickNameTextField()->delegate(), screen);
  EXPECT_EQ(screen->nextSetpButton()->titleForState(UIControlStateNormal), "下一步");
  EXPECT_EQ(screen->nextSetpButton()->titleForState(UIControlStateDisabled), "下一步");
  // The screen starts with the placeholder as its picked image, so next can send an avatar even if
  // the user never picks one.
  ASSERT_TRUE(screen->pickedImage());
  EXPECT_EQ(screen->pickedImage()->name(), ProfileViewController::kPlaceholderAvatar);
}

TEST_F(ProfileTest, NicknamesAreCutAtThirteenOnceNothingIsBeingComposed) {
  const auto field = screen->nickNameTextField();
  // Fourteen characters are typed; the field keeps the first 13 and shows the too-long toast.
  ASSERT_TRUE(UserInput::typeInto(field, std::string(14, 'a')));
  EXPECT_EQ(field->text(), std::string(13, 'a'));
  EXPECT_EQ(toasts(), std::vector<std::string>{ProfileViewController::kTooLongToast});
  letToastsGo();

  // A Chinese input mode brings composition into play: text marked as still being composed is not
  // cut.
  UITextInputMode::currentInputMode()->setPrimaryLanguage("zh-Hans");
  ASSERT_TRUE(UserInput::typeInto(field, "一二三四五六七八九十一二三"));
  // The cursor is put after the thirteenth character, so the marked syllable is added at the end.
  field->setSelectedRange(NSMakeRange(13, 0));
  ASSERT_TRUE(field->setMarkedText("si"));
  EXPECT_EQ(field->text(), "一二三四五六七八九十一二三si") << "a syllable being composed is left alone";
  EXPECT_TRUE(toasts().empty());
  // Committing 四 makes 14 characters with nothing marked, so the cut applies and the toast comes
  // back.
  ASSERT_TRUE(field->insertTypedText("四"));
  EXPECT_EQ(field->text(), "一二三四五六七八九十一二三");
  EXPECT_EQ(toasts(), std::vector<std::string>{ProfileViewController::kTooLongToast});
}

TEST_F(ProfileTest, ANicknameWithABlankOrNoNicknameSendsNothing) {
  const auto field = screen->nickNameTextField();
  // An empty nickname: the tap sends nothing and shows no toast.
  tapNext();
  EXPECT_TRUE(toasts().empty());

  ASSERT_TRUE(UserInput::typeInto(field, "a b"));
  // The blank check runs when editing ends, which giving up first responder causes.
  ASSERT_TRUE(field->resignFirstResponder());
  EXPECT_TRUE(screen->hasBlank());
  EXPECT_EQ(toasts(), std::vector<std::string>{ProfileViewController::kBlankToast});
  letToastsGo();
  tapNext();
  EXPECT_TRUE(toasts().empty()) << "the toast came when editing ended";

  // Other white space is no blank.
  ASSERT_TRUE(UserInput::typeInto(field, "a\tb"));
  ASSERT_TRUE(field->resignFirstResponder());
  EXPECT_FALSE(screen->hasBlank());
  // Neither tap of next sent register_avatar: the empty name and the name with a space both stop
  // it before any request.
  EXPECT_TRUE(server.requests("SjUser", "register_avatar").empty());
}

TEST_F(ProfileTest, NextSendsTheNicknameAndThePlaceholderAvatarAndAsksForInterests) {
  // Avatar reply first, then a good interest list, so the page is pushed and both requests can be
  // read.
  answer(ok(), ok({{"interest_list", kInterests}}), true);
  const auto sent = server.requests("SjUser", "register_avatar");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].field("user_name"), "小新");
  EXPECT_EQ(sent[0].field("access_token"), "tok-new");
  EXPECT_EQ(sent[0].field("avtar_file_extension"), "jpg");
  // The avatar travels as Base64. Decoding it and loading it as an image checks that it is a JPEG,
  // and a size equal to the placeholder's shows that the placeholder itself was sent.
  const auto jpeg = Base64::decode(sent[0].field("avatar_file"));
  ASSERT_TRUE(jpeg);
  const auto avatar = UIImage::imageWithData(*jpeg);
  ASSERT_TRUE(avatar) << "a JPEG";
  EXPECT_EQ(avatar->size(), UIImage::imageNamed(ProfileViewController::kPlaceholderAvatar)->size());
  // The interest list request carries no form fields.
  EXPECT_TRUE(server.requests("SjUser", "interest_list")[0].form().empty());
}

TEST_F(ProfileTest, TheInterestPageFollowsWhenBothAnswersAreGoodInEitherOrder) {
  const struct {
    const char* name;
    Reply avatar;
    Reply interests;
    bool avatarFirst;
    bool pushed;
    std::optional<Value> list;
    std::vector<std::string> toasts;
  } cases[] = {
      {"interests first", ok(), ok({{"interest_list", kInterests}}), false, true, kInterests, {}},
      {"avatar first", ok(), ok({{"interest_list", kInterests}}), true, true, kInterests, {}},
      // The page opens without a list and its own read brings it.
      {"interest list not an array", ok(), ok({{"interest_list", "none"}}), false, true, kInterests, {}},
      {"interests refused", ok(), refused("稍后再试"), true, false, std::nullopt, {"稍后再试"}},
      // Accepted without any data: a reply that cannot be read, in either order.
      {"interests without data, last", ok(), Reply::json({{"status", 1}}), true, false, std::nullopt,
       {ProfileViewController::kOfflineToast}},
      {"interests without data, first", ok(), ok("ok"), false, false, std::nullopt,
       {ProfileViewController::kOfflineToast}},
      {"avatar refused",
       refused("昵称已被使用"),
       ok({{"interest_list", kInterests}}),
       false,
       false,
       std::nullopt,
       {"昵称已被使用"}},
      {"interests failed", ok(), Reply::status(500), true, false, std::nullopt, {ProfileViewController::kOfflineToast}},
      {"avatar failed",
       Reply::dropped(),
       ok({{"interest_list", kInterests}}),
       true,
       false,
       std::nullopt,
       {ProfileViewController::kOfflineToast}},
  };
  // The interest page asks for the list again when it loads: the server
  // answers the same list.
  server.replyByDefault("SjUser", "interest_list", ok({{"interest_list", kInterests}}));
  // Every case runs on the same screen in turn. answer's counter keeps each case's gates apart,
  // and any pushed page is popped so the profile is on top for the next case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    answer(c.avatar, c.interests, c.avatarFirst);
    const auto interests = topAs<DiscoverInterstTableViewController>();
    EXPECT_EQ(interests != nullptr, c.pushed);
    if (interests) {
      // The pushed page is marked as reached from sign-up and uses a grouped table.
      EXPECT_TRUE(interests->isPushBySignUp());
      EXPECT_EQ(interests->tableView()->style(), UITableViewStyle::Grouped);
      // A case with no list expects an empty array. Every pushing case expects kInterests,
      // including the one whose reply was not an array, where the page's own read against the
      // default reply fills it.
      EXPECT_EQ(interests->interestList(), c.list.value_or(Value::array()));
      navigation->popViewControllerAnimated(false);
      RunLoopTesting::runUntilIdle();
    }
    // A refusal shows the server's message. A dropped request, a status of 500 or an accepted
    // reply that cannot be read shows kOfflineToast. Success shows nothing.
    EXPECT_EQ(toasts(), c.toasts);
    letToastsGo();
  }
}

TEST_F(ProfileTest, OneAttemptAtATime) {
  server.reply("SjUser", "register_avatar", ok().heldUntil("go"));
  server.reply("SjUser", "interest_list", ok({{"interest_list", kInterests}}).heldUntil("go"));
  ASSERT_TRUE(UserInput::typeInto(screen->nickNameTextField(), "小新"));
  // Return in the nickname field acts as next. It is pressed twice while both replies are held, so
  // the second press meets an attempt still in progress.
  ASSERT_TRUE(screen->nickNameTextField()->pressReturn());
  ASSERT_TRUE(screen->nickNameTextField()->pressReturn());
  server.waitForRequests("SjUser", "interest_list", 1);
  // Still sending, because both replies wait on the same unreleased gate.
  EXPECT_TRUE(screen->isSending());
  server.release("go");
  waitForReplies();
  EXPECT_EQ(server.requests("SjUser", "register_avatar").size(), 1u);
  // Three controllers on the stack; a second interest page would make four.
  EXPECT_EQ(navigation->viewControllers().size(), 3u) << "one interest page";
}

TEST_F(ProfileTest, TheAvatarTapOffersTheSourcesTheDeviceHas) {
  const struct {
    bool camera;
    std::vector<std::string> buttons;
  } cases[] = {
      {false, {"从手机相册选择", "取消"}},
      {true, {"拍照", "从手机相册选择", "取消"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.camera ? "camera" : "no camera");
    // The screen is made again after camera availability is set, so the sheet reflects that
    // setting.
    UIImagePickerController::setSourceTypeAvailable(UIImagePickerControllerSourceType::Camera, c.camera);
    screen = ProfileViewController::init();
    open(screen);
    ASSERT_TRUE(Finger::tap(screen->avatar()));
    const auto sheet = ModalAlert::topAlert();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->buttonTitles(), c.buttons);
    ASSERT_TRUE(Finger::tapAlertButton("取消"));
    RunLoopTesting::runUntilIdle();
    // Cancelling closes the sheet and presents nothing over the screen.
    EXPECT_FALSE(screen->presentedViewController());
  }
}

TEST_F(ProfileTest, APhotoTakenWithTheCameraBecomesTheAvatarCropped) {
  UIImagePickerController::setSourceTypeAvailable(UIImagePickerControllerSourceType::Camera, true);
  screen = ProfileViewController::init();
  open(screen);
  ASSERT_TRUE(Finger::tap(screen->avatar()));
  ASSERT_TRUE(Finger::tapAlertButton("拍照"));
  RunLoopTesting::runUntilIdle();
  const auto picker = std::dynamic_pointer_cast<UIImagePickerController>(screen->presentedViewController());
  ASSERT_TRUE(picker);
  // Editing allowed means the picker hands back a cropped image.
  EXPECT_TRUE(picker->allowsEditing());
  EXPECT_EQ(picker->sourceType(), UIImagePickerControllerSourceType::Camera);
  ASSERT_TRUE(picker->takePicture());
  RunLoopTesting::runUntilIdle();

  EXPECT_FALSE(screen->presentedViewController());
  ASSERT_TRUE(screen->pickedImage());
  // A 640 x 480 photo is cropped to a square on its shorter side, giving 480 x 480.
  EXPECT_EQ(screen->pickedImage()->size(), CGSizeMake(480, 480)) << "the default crop of 640 x 480";
  // The cropped image becomes both the avatar's image and the picked image that next will send,
  // stretched to fill the avatar.
  EXPECT_EQ(screen->avatar()->image(), screen->pickedImage());
  EXPECT_EQ(screen->avatar()->contentMode(), UIViewContentMode::ScaleToFill);
  EXPECT_EQ(top(), screen) << "a tap on the avatar opens no profile";
}

}  // namespace
