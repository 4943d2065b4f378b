// The share sheet's own entries: what each shows, what the forwarding ones
// tell their screen, the delete entry's question and request, and the
// messages handed to WeChat and Weibo.

#include <gtest/gtest.h>

#include <functional>

#include "app/frame/views/AccusationActivity.h"
#include "app/frame/views/CopyLinkActivity.h"
#include "app/frame/views/DeleteItem.h"
#include "app/frame/views/ReturnSquareActivity.h"
#include "app/frame/views/SendMomentsToWeChatActivity.h"
#include "app/frame/views/SendMsgToWeChatActivity.h"
#include "app/frame/views/SendMsgToWeiBoActivity.h"
#include "platform/image/UIImage.h"
#include "platform/services/WXApi.h"
#include "platform/services/WeiboSDK.h"
#include "platform/ui/Finger.h"
#include "platform/ui/ModalAlert.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIActivityViewController.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIFaults.h"
#include "tests/app/frame/FrameTestSupport.h"

namespace {

using Reply = LoopbackServer::Reply;

// The detail page's part: it hears the forwarded types.
class DetailScreen : public UIViewController, public ActivityDelegate {
 public:
  // Types are kept in the order the entries forward them.
  void performActivityWithType(const std::string& type) override { heard.push_back(type); }
  std::vector<std::string> heard;
};

// The detail screen is the window's root, so sheets are presented from it, and any UI fault
// collected during a test fails it in TearDown.
class ShareItemsTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    UIFaults::setCollecting(true);
    window = showKeyWindow();
    screen = std::make_shared<DetailScreen>();
    window->setRootViewController(screen);
    settle();
  }
  void TearDown() override {
    // Alerts still up are closed one at a time until none is left, and then everything modal is
    // cleared, so no question carries over into the next test.
    while (const auto alert = std::dynamic_pointer_cast<UIAlertView>(ModalAlert::topAlert()))
      alert->dismissWithClickedButtonIndex_animated(0, false);
    ModalAlert::dismissAllForTesting();
    for (const auto& fault : UIFaults::take()) ADD_FAILURE() << "UI fault: " << fault.kind << ": " << fault.message;
    UIFaults::setCollecting(false);
    screen.reset();
    window.reset();
    FrameTest::TearDown();
  }

  // Shows a sheet of the entries the way the detail page does (one empty text as the item).
  void showSheet(std::vector<std::shared_ptr<UIActivity>> activities) {
    // The completion handler records each finish as "type done" or "type not done", with "(none)"
    // when the sheet gives no type.
    sheet = UIActivityViewController::initWithActivityItems_applicationActivities({Value("")}, std::move(activities));
    sheet->setCompletionHandler([this](const std::optional<std::string>& type, bool completed) {
      completions.push_back(type.value_or("(none)") + (completed ? " done" : " not done"));
    });
    screen->presentViewController_animated_completion(sheet, true);
    settle();
  }
  // The titles on the sheet's entry buttons, in the order they show.
  std::vector<std::string> shownTitles() const {
    std::vector<std::string> titles;
    // Walks the sheet's view tree depth first, so titles come out in view order. The cancel button
    // is skipped wherever it sits.
    std::function<void(const std::shared_ptr<UIView>&)> walk = [&](const std::shared_ptr<UIView>& view) {
      if (const auto button = std::dynamic_pointer_cast<UIButton>(view)) {
        const auto title = button->currentTitle().value_or("");
        if (title != "取消") titles.push_back(title);
      }
      for (const auto& sub : view->subviews()) walk(sub);
    };
    walk(sheet->view());
    return titles;
  }
  // Chooses an entry by its title and lets the sheet close.
  void choose(const std::string& title) {
    ASSERT_TRUE(Finger::tap(title)) << Finger::lastError();
    settle();
  }
  // The group and row ids set here are the ones the delete request is expected to carry.
  std::shared_ptr<DeleteItem> deleteItem() {
    auto item = DeleteItem::init();
    item->setActivityDelegate(screen);
    item->setGroup_id("88");
    item->setApp_row_id("501");
    item->setUserID("7");
    item->setUserName("小明");
    return item;
  }

  std::shared_ptr<UIWindow> window;
  std::shared_ptr<DetailScreen> screen;
  std::shared_ptr<UIActivityViewController> sheet;
  std::vector<std::string> completions;
};

TEST_F(ShareItemsTest, EachEntryShowsItsTitleImageAndRow) {
  const struct {
    std::shared_ptr<UIActivity> activity;
    const char* type;
    const char* title;
    const char* image;
    UIActivityCategory category;
  } entries[] = {
      {AccusationActivity::init(), "accusation", "举报", "jubao", UIActivityCategory::Action},
      {ReturnSquareActivity::init(), "returnSquare", "返回广场", "back", UIActivityCategory::Action},
      {CopyLinkActivity::init(), "copyLink", "复制链接", "link", UIActivityCategory::Action},
      {DeleteItem::init(), "deleteItem", "删除", "delete", UIActivityCategory::Action},
      {SendMsgToWeChatActivity::init(), "wechat", "微信好友", "weixin@2x", UIActivityCategory::Share},
      {SendMomentsToWeChatActivity::init(), "wechat", "朋友圈", "pyq", UIActivityCategory::Share},
      {SendMsgToWeiBoActivity::init(), "weibo", "分享微博", "sdk_weibo_logo", UIActivityCategory::Share},
  };
  std::vector<std::shared_ptr<UIActivity>> all;
  for (const auto& entry : entries) {
    SCOPED_TRACE(entry.title);
    EXPECT_EQ(entry.activity->activityType(), entry.type);
    EXPECT_EQ(entry.activity->activityTitle(), entry.title);
    EXPECT_EQ(entry.activity->activityCategory(), entry.category);
    const auto image = entry.activity->activityImage();
    ASSERT_TRUE(image) << "resources/" << entry.image << ".png";
    EXPECT_EQ(image->name(), entry.image);
    // Every entry accepts the single empty text that showSheet passes.
    EXPECT_TRUE(entry.activity->canPerformWithActivityItems({Value("")}));
    all.push_back(entry.activity);
  }
  showSheet(all);
  // The entries were given with the actions first, but the sheet shows the three Share entries
  // ahead of the four actions. Each category keeps its given order.
  EXPECT_EQ(shownTitles(), (std::vector<std::string>{"微信好友", "朋友圈", "分享微博", "举报", "返回广场", "复制链接", "删除"}));
}

TEST_F(ShareItemsTest, ForwardingEntriesTellTheScreenAndFinish) {
  // A new set of entries is built for each round, and only the chosen entry's type reaches the
  // screen.
  for (const auto& [title, type] : {std::pair{"举报", "accusation"}, std::pair{"返回广场", "returnSquare"},
                                    std::pair{"复制链接", "copyLink"}}) {
    SCOPED_TRACE(title);
    screen->heard.clear();
    completions.clear();
    std::vector<std::shared_ptr<UIActivity>> entries = {AccusationActivity::init(), ReturnSquareActivity::init(),
                                                        CopyLinkActivity::init()};
    // The screen is attached through the entries' ActivityDelegate side. The dynamic cast is not
    // checked, so every entry listed must have that side.
    for (const auto& entry : entries) std::dynamic_pointer_cast<ActivityDelegate>(entry)->setActivityDelegate(screen);
    showSheet(entries);
    choose(title);
    EXPECT_EQ(screen->heard, std::vector<std::string>{type});
    EXPECT_EQ(completions, std::vector<std::string>{std::string(type) + " done"});
    EXPECT_FALSE(screen->presentedViewController());
  }
}

// The screen the entry was given is released before the tap. Choosing the entry must still report
// done, and nothing reaches the fixture's screen.
TEST_F(ShareItemsTest, AForwardingEntryWhoseScreenHasGoneStillFinishes) {
  auto gone = std::make_shared<DetailScreen>();
  const auto entry = CopyLinkActivity::init();
  entry->setActivityDelegate(gone);
  gone.reset();
  showSheet({entry});
  choose("复制链接");
  EXPECT_EQ(completions, std::vector<std::string>{"copyLink done"});
  EXPECT_TRUE(screen->heard.empty());
}

// The screen hears "deleteItem" and the sheet reports done before the question is answered. The
// message begins with a space, and the question has an empty title and a red tint.
TEST_F(ShareItemsTest, DeleteTellsTheScreenFirstAndACancelSendsNothing) {
  signIn();
  showSheet({deleteItem()});
  choose("删除");
  EXPECT_EQ(screen->heard, std::vector<std::string>{"deleteItem"});
  EXPECT_EQ(completions, std::vector<std::string>{"deleteItem done"}) << "finished while the question is up";
  const auto alert = std::dynamic_pointer_cast<UIAlertView>(ModalAlert::topAlert());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "");
  EXPECT_EQ(alert->message(), " 确认删除？");
  EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"取消", "确认"}));
  EXPECT_EQ(alert->tintColor(), UIColor::redColor());

  ASSERT_TRUE(Finger::tap("取消"));
  // Any request would have gone out by now, and the server has seen none.
  waitForReplies();
  EXPECT_TRUE(server.requests().empty());
  EXPECT_TRUE(posted(DeleteItem::kDeleteSucceededNotification).empty());
}

TEST_F(ShareItemsTest, ConfirmedDeleteBroadcastsTheWorkOnlyWhenTheServerTookIt) {
  signIn("token-abc");
  const struct {
    const char* name;
    Reply reply;
    const char* toast;
    bool broadcast;
  } cases[] = {
      {"taken", Reply::json({{"status", 1}, {"info", "ok"}}), "删除成功！", true},
      {"refused", Reply::json({{"status", 0}, {"error_info", "不能删除他人的作品"}}), "不能删除他人的作品", false},
      {"no answer", Reply::status(500), "网络连接失败!", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    posted(DeleteItem::kDeleteSucceededNotification);
    const auto before = posted(DeleteItem::kDeleteSucceededNotification).size();
    // Each case answers the SjOther delWorks call with its own reply: status 1, status 0 with an
    // error_info, or an HTTP 500.
    server.reply("SjOther", "delWorks", c.reply);
    {
      showSheet({deleteItem()});
      choose("删除");
      // The sheet lets go of its entries; the question keeps the entry alive.
      sheet.reset();
    }
    ASSERT_TRUE(Finger::tap("确认"));
    waitForReplies();
    const auto requests = server.requests("SjOther", "delWorks");
    ASSERT_FALSE(requests.empty());
    // The request carries the signed-in token and the group and row ids from deleteItem.
    EXPECT_EQ(requests.back().field("access_token"), "token-abc");
    EXPECT_EQ(requests.back().field("group_id"), "88");
    EXPECT_EQ(requests.back().field("app_row_id"), "501");
    // The toast is the fixed success text on status 1, the server's error_info on status 0, and a
    // network failure text when no usable answer comes.
    EXPECT_EQ(toastTexts(window), std::vector<std::string>{c.toast});
    const auto notes = posted(DeleteItem::kDeleteSucceededNotification);
    // Only status 1 broadcasts, and the notification's object is the group id.
    ASSERT_EQ(notes.size() - before, c.broadcast ? 1u : 0u);
    if (c.broadcast) {
      EXPECT_EQ(notes.back().object, "88");
    }
    // The clock moves on before the next case, whose toast check expects exactly one text in the
    // window.
    RunLoopTesting::advance(3);
  }
}

TEST_F(ShareItemsTest, WeChatEntriesSendAWebPageToChatOrMoments) {
  const auto thumbnail = UIImage::imageNamed("180");
  ASSERT_TRUE(thumbnail);
  auto chat = SendMsgToWeChatActivity::init();
  auto moments = SendMomentsToWeChatActivity::init();
  for (const auto& entry : {std::static_pointer_cast<WeChatShareActivity>(chat),
                            std::static_pointer_cast<WeChatShareActivity>(moments)}) {
    entry->setWebURL("https://share.zavo.example/w/88");
    entry->setContent("黄昏的江边");
    entry->setThumbNail(thumbnail);
  }
  // Each entry is chosen from its own showing of the sheet. The same two entries are shown again,
  // so their settings carry over.
  showSheet({chat, moments});
  choose("微信好友");
  showSheet({chat, moments});
  choose("朋友圈");

  const auto sent = WXApi::sentRequests();
  ASSERT_EQ(sent.size(), 2u);
  const struct {
    int scene;
    const char* title;
    const char* description;
  } expected[] = {{WXSceneSession, "我在Zavo发现了一组不错的作品", "黄昏的江边"},
                  {WXSceneTimeline, "黄昏的江边", "我分享，你来看"}};
  for (std::size_t i = 0; i < sent.size(); ++i) {
    SCOPED_TRACE(i);
    const auto request = std::dynamic_pointer_cast<SendMessageToWXReq>(sent[i]);
    ASSERT_TRUE(request && request->message);
    EXPECT_FALSE(request->bText);
    EXPECT_EQ(request->scene, expected[i].scene);
    EXPECT_EQ(request->message->title, expected[i].title);
    EXPECT_EQ(request->message->description, expected[i].description);
    const auto page = std::dynamic_pointer_cast<WXWebpageObject>(request->message->mediaObject);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->webpageUrl, "https://share.zavo.example/w/88");
    ASSERT_TRUE(request->message->thumbImage());
    // The thumbnail keeps its size, and its data is filled in as well as the image.
    EXPECT_EQ(request->message->thumbImage()->size(), thumbnail->size());
    EXPECT_FALSE(request->message->thumbData.empty());
  }
  // Neither WeChat entry reports to the sheet, so the completion handler never runs.
  EXPECT_TRUE(completions.empty()) << "nothing is reported to the sheet";
}

TEST_F(ShareItemsTest, WeChatDefaultsAndAMomentsShareOfAnEmptyText) {
  const auto chat = SendMsgToWeChatActivity::init();
  EXPECT_EQ(chat->content(), "快来加入Zavo吧！");
  EXPECT_EQ(chat->webURL(), "https://www.zavo.example/#1");
  ASSERT_TRUE(chat->thumbNail());
  EXPECT_EQ(chat->thumbNail()->name(), "180.png");

  const auto moments = SendMomentsToWeChatActivity::init();
  moments->setContent("");
  moments->setThumbNail(nullptr);
  const auto request = moments->makeRequest();
  EXPECT_EQ(request->message->title, "");
  EXPECT_EQ(request->message->description, "我分享，你来看");
  // With an empty content the title is empty and the fixed description remains, and with no
  // thumbnail the message has no image.
  EXPECT_FALSE(request->message->thumbImage()) << "no thumbnail, no crash";
}

TEST_F(ShareItemsTest, WeiboPostsTheTextWithTheAppPageAndTheCover) {
  const auto entry = SendMsgToWeiBoActivity::init();
  EXPECT_EQ(entry->groupID(), "-1");
  EXPECT_EQ(entry->title(), "【我在 @Zavo摄影 分享了一组作品】");
  EXPECT_EQ(entry->content(), "快来加入Zavo吧！");
  EXPECT_EQ(entry->webURL(), "https://www.zavo.example");
  ASSERT_TRUE(entry->coverImage());
  entry->setWebURL("https://share.zavo.example/w/88");
  entry->setContent("黄昏的江边");
  entry->setGroupID("88");

  showSheet({entry});
  choose("分享微博");
  const auto sent = WeiboSDK::sentRequests();
  ASSERT_EQ(sent.size(), 1u);
  const auto request = std::dynamic_pointer_cast<WBSendMessageToWeiboRequest>(sent[0]);
  ASSERT_TRUE(request && request->message && request->authRequest);
  // The text is the title, the content and the page link followed by "#app " on separate lines,
  // and then "app地址" with the store page and "#app".
  EXPECT_EQ(request->message->text, "【我在 @Zavo摄影 分享了一组作品】\n黄昏的江边\nhttps://share.zavo.example/w/88#app \napp地址" +
                                        Settings::shared().storePageURL + "#app");
  ASSERT_TRUE(request->message->imageObject);
  const auto cover = UIImage::imageWithData(request->message->imageObject->imageData);
  ASSERT_TRUE(cover) << "the cover as JPEG";
  EXPECT_EQ(cover->size(), entry->coverImage()->size());
  EXPECT_EQ(request->authRequest->redirectURI, Settings::shared().weiboRedirectURI);
  EXPECT_EQ(request->authRequest->scope, "all");
  // The token is empty because no Weibo sign-in has happened, so the request also carries an auth
  // request with the settings' redirect and scope "all".
  EXPECT_EQ(request->accessToken, "") << "no token yet: the client signs in first";
  EXPECT_TRUE(completions.empty());
}

}  // namespace
