// Sharing one work: the menu (delete on one's own work only), the report,
// the delete confirmation with its request and broadcast, and the messages
// handed to WeChat and Weibo.

#include <gtest/gtest.h>

#include "app/activities/WorkSharing.h"
#include "app/base/model/SquareObject.h"
#include "platform/services/WXApi.h"
#include "platform/services/WeiboSDK.h"
#include "platform/ui/Finger.h"
#include "platform/ui/PopMenu.h"
#include "tests/app/activities/ActivitiesTestSupport.h"
#include "tests/app/base/UserInput.h"

namespace {

// Drives WorkSharing over two parsed works, the first published by the test user and the second by
// someone else, through its share menu, the delete alert, the fake server and the recorded WeChat
// requests. SetUp hands WorkSharing a lambda that reads worksList at each call, and shows the menu
// on a host view in the window. Each test then taps through choose. A reply to a delete is queued
// on the server before the tap that sends it, and waitForReplies lets the request and its
// callbacks finish before the checks.
class WorkSharingTest : public ActivitiesTest {
 protected:
  void SetUp() override {
    ActivitiesTest::SetUp();
    WorkRecord own{"1"};
    own.publisher = kUserId;
    worksList = {SquareObject::parseSquareObjectWithDictionay(workJSON(own)),
                 SquareObject::parseSquareObjectWithDictionay(workJSON({"2"}))};
    // The lambda captures this, so it returns the fixture's current worksList and must not be
    // called after the fixture is gone.
    sharing = WorkSharing::initWithWorks([this] { return worksList; });
    host = UIView::initWithFrame(window->bounds());
    window->addSubview(host);
  }
  void TearDown() override {
    host->removeFromSuperview();
    // The sharing object is dropped before the base tear-down resets the run loop and the
    // application.
    sharing.reset();
    ActivitiesTest::TearDown();
  }
  // What the menu's buttons show.
  std::vector<std::string> menuTitles() const { return UserInput::menuTitles(*sharing->activityShareMenu()); }
  // The menu for work `work`, then a finger on the item showing `title`.
  void choose(NSInteger work, const std::string& title) {
    sharing->share(work, host);
    // One tick of the run loop lets the menu appear before the finger looks for the title.
    RunLoopTesting::advance(1);
    // A failed ASSERT here returns from choose only; the calling test carries on, and its later
    // checks fail on their own.
    ASSERT_TRUE(Finger::tap(title)) << Finger::lastError();
    waitForReplies();
  }

  std::vector<std::shared_ptr<SquareObject>> worksList;
  std::shared_ptr<WorkSharing> sharing;
  std::shared_ptr<UIView> host;
};

TEST_F(WorkSharingTest, OnlyOnesOwnWorkOffersDeleteAndEachShareBuildsANewMenu) {
  sharing->share(0, host);
  RunLoopTesting::advance(1);
  EXPECT_EQ(menuTitles(), (std::vector<std::string>{"微博", "微信", "朋友圈", "举报", "删除"}));
  // Tapping beside the items dismisses the first menu, so the second share has to build a menu of
  // its own; work 1 is not the user's, so that menu has no delete.
  ASSERT_TRUE(UserInput::tapBesideMenuItems(sharing->activityShareMenu()));
  waitForReplies();
  sharing->share(1, host);
  RunLoopTesting::advance(1);
  EXPECT_EQ(menuTitles(), (std::vector<std::string>{"微博", "微信", "朋友圈", "举报"}));
}

TEST_F(WorkSharingTest, AReportOnlyToasts) {
  choose(1, "举报");
  EXPECT_EQ(toastTexts(window).back(), "举报成功，等待管理员处理");
  // Passes when nothing at all was sent, or when no delete call was among what was sent.
  EXPECT_TRUE(server.requests().empty() || server.requests("SjOther", "delWorks").empty());
  EXPECT_TRUE(WXApi::sentRequests().empty());
}

TEST_F(WorkSharingTest, DeletingAsksFirstThenBroadcastsTheGroup) {
  NSNotificationCenter::defaultCenter().setRecording(true);
  choose(0, "删除");
  // Cancelling the confirmation sends nothing, which is why no reply is queued until the confirmed
  // attempt below.
  ASSERT_TRUE(Finger::tapAlertButton("取消"));
  waitForReplies();
  EXPECT_TRUE(server.requests("SjOther", "delWorks").empty());

  server.reply("SjOther", "delWorks", success(Value::object()));
  choose(0, "删除");
  ASSERT_TRUE(Finger::tapAlertButton("确认"));
  waitForReplies();
  EXPECT_EQ(sent("SjOther", "delWorks", "group_id"), std::vector<std::string>{"g1"});
  EXPECT_EQ(sent("SjOther", "delWorks", "app_row_id"), std::vector<std::string>{"f1"});
  bool posted = false;
  // Only the last DELETESUCCEED note decides, since each one overwrites posted with whether its
  // object is the group id.
  for (const auto& note : NSNotificationCenter::defaultCenter().takeRecorded())
    if (note.name == "DELETESUCCEED") posted = note.object == "g1";
  EXPECT_TRUE(posted);
  EXPECT_EQ(worksList.size(), 2u) << "the list keeps the work until its next load";
}

TEST_F(WorkSharingTest, ARefusedDeleteToastsAndBroadcastsNothing) {
  NSNotificationCenter::defaultCenter().setRecording(true);
  // The refusal's message, 删不了, is what the toast must show.
  server.reply("SjOther", "delWorks", refusal("删不了"));
  choose(0, "删除");
  ASSERT_TRUE(Finger::tapAlertButton("确认"));
  waitForReplies();
  EXPECT_EQ(toastTexts(window).back(), "删不了");
  for (const auto& note : NSNotificationCenter::defaultCenter().takeRecorded()) EXPECT_NE(note.name, "DELETESUCCEED");
}

TEST_F(WorkSharingTest, WeChatMessagesSwapTitleAndDescription) {
  WXApi::setWXAppInstalled(true);
  WXApi::setWXAppSupportApi(true);
  choose(1, "微信");
  choose(1, "朋友圈");
  const auto requests = WXApi::sentRequests();
  ASSERT_EQ(requests.size(), 2u);
  const auto chat = std::dynamic_pointer_cast<SendMessageToWXReq>(requests[0]);
  const auto moments = std::dynamic_pointer_cast<SendMessageToWXReq>(requests[1]);
  ASSERT_TRUE(chat && moments);
  EXPECT_EQ(chat->scene, WXSceneSession);
  // The chat message carries the caption as its title, with a trailing space, and the work's name
  // as its description; the Moments message has them the other way round, and its caption has no
  // trailing space.
  EXPECT_EQ(chat->message->title, "这焦点、这曝光、这构图→_→ ");
  EXPECT_EQ(chat->message->description, "作品2");
  EXPECT_EQ(moments->scene, WXSceneTimeline);
  EXPECT_EQ(moments->message->title, "作品2");
  EXPECT_EQ(moments->message->description, "这焦点、这曝光、这构图→_→");
  // bText false means a media message, whose object is a webpage pointing at work 2's share page.
  EXPECT_FALSE(chat->bText);
  EXPECT_EQ(std::dynamic_pointer_cast<WXWebpageObject>(chat->message->mediaObject)->webpageUrl,
            "http://share/work/2");
}

TEST_F(WorkSharingTest, WithoutWeChatNothingIsSent) {
  WXApi::setWXAppInstalled(false);
  choose(1, "微信");
  EXPECT_TRUE(WXApi::sentRequests().empty());
  // Without WeChat the user is told to install it first, and no request is built.
  EXPECT_EQ(toastTexts(window).back(), "请先安装微信");
}

TEST_F(WorkSharingTest, TheWeiboTextMarksActivityWorks) {
  auto squareWork = SquareObject::parseSquareObjectWithDictionay(workJSON({"3", "2", 0, 0, -1, "squgrouppic"}));
  const std::string activityText = WorkSharing::weiboText(*worksList[1]);
  const std::string squareText = WorkSharing::weiboText(*squareWork);
  // The activity work's caption closes its bracket directly, the square work's only after a space;
  // only the activity text is checked for the share link followed by "#app ".
  EXPECT_NE(activityText.find("这构图→_→】"), std::string::npos);
  EXPECT_NE(squareText.find("这构图→_→ 】"), std::string::npos);
  EXPECT_NE(activityText.find("http://share/work/2#app "), std::string::npos);
}

}  // namespace
