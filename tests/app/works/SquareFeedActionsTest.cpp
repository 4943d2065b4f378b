// What the user does with a work in the square feed: like and unlike with
// the local update of counts and likers (taken back when the server does not
// take them), inline comments from the input bar on the work they were
// written for, follow, the share menu and delete, the emoji keyboard's
// insert and delete.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/base/server/SentWords.h"
#include "app/base/util/Alert.h"
#include "app/frame/views/DeleteItem.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/UITableViewCellWithAvatarFollowButton.h"
#include "app/frame/views/UITableViewCellWithDigButton.h"
#include "app/frame/views/ZavoAtTextView.h"
#include "app/frame/views/ZavoEmojiKeyboardView.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/services/WXApi.h"
#include "platform/ui/Finger.h"
#include "platform/ui/PopMenu.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UITableView.h"
#include "tests/app/base/UserInput.h"
#include "tests/app/frame/views/EmojiKeys.h"
#include "tests/app/works/SquareFeedTestSupport.h"

namespace {

class SquareFeedActionsTest : public SquareFeedTest {
 protected:
  // One feed page of the given works. Like and unlike succeed unless a test overrides them. The
  // comment list read before sending reports the first work's comment_count, or "0" for an empty
  // list, as its total.
  std::shared_ptr<SquareFeedUnderTest> feedWith(const Value& list) {
    server.reply("SjIndex", "index", success(feedPage(list, 1)));
    server.replyByDefault("SjSqu", "add_digg", success(Value::object()));
    server.replyByDefault("SjSqu", "del_digg", success(Value::object()));
    // The work's latest comments, read before a comment goes: the server
    // counts what the work says.
    const Value count =
        list.empty() ? Value("0") : list[0].value("feed_data_count", Value::object()).value("comment_count", Value("0"));
    server.replyByDefault("SjSqu", "comment_squ_list",
                          success({{"user_list", Value::array()}, {"total_page", 1}, {"total_count", count}}));
    return showFeed();
  }

  // The like, 评论 and share row is the third row of each work's section. The cast yields null if
  // that row is some other cell.
  std::shared_ptr<UITableViewCellWithDigButton> actionBar(const BaseSquareViewController& feed, long section) {
    return std::dynamic_pointer_cast<UITableViewCellWithDigButton>(cell(feed, section, 2));
  }

  // Absent ids become empty strings so the lists still compare element by element.
  static std::vector<std::string> likerIds(const SquareObject& work) {
    std::vector<std::string> ids;
    for (const auto& liker : work.likeArray) ids.push_back(liker->user_id.value_or(""));
    return ids;
  }

  static std::vector<std::string> inlineComments(const SquareObject& work) {
    std::vector<std::string> texts;
    for (const auto& comment : work.commentArray) texts.push_back(comment->content.value_or(""));
    return texts;
  }

  // The listed work with that group id.
  static std::shared_ptr<SquareObject> listedWork(const BaseSquareViewController& feed, const std::string& id) {
    for (const auto& item : feed.groupListArray()) {
      if (SquareListItems::groupID(item) == id) return SquareListItems::work(item);
    }
    return nullptr;
  }

  // A finger on the work's "评论": the keyboard rises and the bar with it.
  void openCommentBar(const BaseSquareViewController& feed, long section) {
    // One second lets the keyboard and the bar finish rising before the text view is used.
    ASSERT_TRUE(Finger::tap(actionBar(feed, section)->commentButton())) << Finger::lastError();
    RunLoopTesting::advance(1);
  }

  // A finger on "发送", and the server's answer.
  void tapSend(const BaseSquareViewController& feed) {
    ASSERT_TRUE(Finger::tap(feed.sendBtn())) << Finger::lastError();
    // The reply is waited for, then another second lets the bar go away or the toast appear.
    waitForReplies();
    RunLoopTesting::advance(1);
  }

  // The bar counts as shown while its bottom edge lies within the feed view's height. Put away, it
  // sits below that edge.
  static bool barOnScreen(BaseSquareViewController& feed) {
    return CGRectGetMaxY(feed.buttonPanel()->frame()) <= feed.view()->bounds().size.height;
  }
};

TEST_F(SquareFeedActionsTest, LikeKeepsFourteenLikersWithTheUserFirst) {
  // The work has 14 likers. After the like the list stays at 14, with the user first and the last
  // old liker dropped, and the count is 15.
  const auto feed = feedWith(Value::array({work({"1", "2", 14})}));
  const auto square = SquareListItems::work(feed->groupListArray()[0]);
  ASSERT_TRUE(Finger::tap(actionBar(*feed, 0)->iLikeButton()));
  waitForReplies();
  ASSERT_EQ(square->likeArray.size(), 14u);
  EXPECT_EQ(square->likeArray.front()->user_id, "1");
  EXPECT_EQ(square->likeArray.back()->user_id, "112") << "the last of the old likers dropped out";
  EXPECT_EQ(square->feed_data_count["digg_count"], "15");
  EXPECT_EQ(square->feed_data_count["is_digged"], "1");
  // The like request carries the token and the feed id f1 of the work.
  EXPECT_EQ(lastFields("SjSqu", "add_digg"),
            (std::map<std::string, std::string>{{"access_token", kToken}, {"feed_id", "f1"}}));
  EXPECT_EQ(actionBar(*feed, 0)->iLikeCount(), "15");
}

TEST_F(SquareFeedActionsTest, UnlikingTheOnlyLikeRemovesTheLikersRowAndNeverGoesBelowZero) {
  // The user is the only liker while digg_count reads "0". Unliking must keep the count at "0"
  // rather than go negative.
  Value entry = work({"1"});
  entry["feed_digg_user_list"] = Value::array({person("1", kUserName)});
  entry["feed_data_count"]["is_digged"] = "1";
  entry["feed_data_count"]["digg_count"] = "0";
  const auto feed = feedWith(Value::array({entry}));
  // Five rows with the likers row, four once the like list is empty.
  EXPECT_EQ(feed->tableView()->numberOfRowsInSection(0), 5);
  ASSERT_TRUE(Finger::tap(actionBar(*feed, 0)->iLikeButton()));
  waitForReplies();
  const auto square = SquareListItems::work(feed->groupListArray()[0]);
  EXPECT_TRUE(square->likeArray.empty());
  EXPECT_EQ(square->feed_data_count["digg_count"], "0");
  EXPECT_EQ(feed->tableView()->numberOfRowsInSection(0), 4);
  EXPECT_EQ(server.requests("SjSqu", "del_digg").size(), 1u);
}

TEST_F(SquareFeedActionsTest, ALikeOrACommentTheServerDoesNotTakeLeavesTheWorkAsItWas) {
  enum class Act { Like, Unlike, Comment };
  const struct {
    const char* name;
    Act act;
    Reply reply;
    const char* toast;
  } cases[] = {
      {"like refused", Act::Like, refusal("点赞太频繁"), "点赞太频繁"},
      {"like without the server", Act::Like, Reply::dropped(), "网络连接失败!"},
      {"unlike refused", Act::Unlike, refusal("取消失败"), "取消失败"},
      {"unlike without the server", Act::Unlike, Reply::dropped(), "网络连接失败!"},
      {"comment refused", Act::Comment, refusal("评论太快了"), "评论太快了"},
      // The server-call layer names a comment's failure itself.
      {"comment without the server", Act::Comment, Reply::dropped(), "评论失败"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with no queued replies or recorded requests.
    server.reset();
    // Each case on its own: words an earlier one kept would come back.
    SentWords::resetForTesting();
    // Liked by the user among 3 likers for an unlike; 5 of 7 comments shown.
    Value entry = work({"1", "2", 2, 5});
    entry["feed_data_count"]["comment_count"] = "7";
    if (c.act == Act::Unlike) {
      // For an unlike the user is put first among the likers and the work is marked liked, so the
      // tap sends del_digg.
      entry["feed_digg_user_list"].insert(entry["feed_digg_user_list"].begin(), person(kUserId, kUserName));
      entry["feed_data_count"]["digg_count"] = "3";
      entry["feed_data_count"]["is_digged"] = "1";
    }
    const auto feed = feedWith(Value::array({entry}));
    const auto square = SquareListItems::work(feed->groupListArray()[0]);
    // Snapshots of counts, likers, inline comments and the row's titles. After the failure every
    // one must read the same again.
    const Value countsBefore = square->feed_data_count;
    const auto likersBefore = likerIds(*square);
    const auto commentsBefore = inlineComments(*square);
    const auto barBefore = actionBar(*feed, 0);
    const std::string likeTitleBefore = barBefore->iLikeCount();
    const std::string commentTitleBefore = barBefore->commentCount();

    if (c.act == Act::Comment) {
      server.reply("SjSqu", "add_comment", c.reply);
      openCommentBar(*feed, 0);
      ASSERT_TRUE(feed->textView()->type("好看"));
      tapSend(*feed);
    } else {
      server.reply("SjSqu", c.act == Act::Like ? "add_digg" : "del_digg", c.reply);
      ASSERT_TRUE(Finger::tap(actionBar(*feed, 0)->iLikeButton()));
      waitForReplies();
    }

    EXPECT_EQ(square->feed_data_count, countsBefore);
    EXPECT_EQ(likerIds(*square), likersBefore);
    EXPECT_EQ(inlineComments(*square), commentsBefore);
    const auto bar = actionBar(*feed, 0);
    EXPECT_EQ(bar->iLikeCount(), likeTitleBefore);
    EXPECT_EQ(bar->commentCount(), commentTitleBefore);
    // An unlike that fails leaves the button liked (1), and a failed like leaves it unliked (0).
    EXPECT_EQ(bar->iLikeButton()->digStatus(), c.act == Act::Unlike ? 1 : 0);
    // The row count is the same as before the act: the failure adds or removes no row.
    EXPECT_EQ(feed->tableView()->numberOfRowsInSection(0), 4 + 1 + 5);
    const auto toasts = toastTexts(window);
    // Searched for rather than compared, so other toasts shown at the same time do not fail the
    // case.
    EXPECT_NE(std::find(toasts.begin(), toasts.end(), c.toast), toasts.end()) << testing::PrintToString(toasts);
    if (c.act == Act::Comment) {
      EXPECT_EQ(feed->textView()->text(), "好看") << "the text is back in the bar";
    }
    // The feed is popped and ten seconds pass, so toasts fade and pending replies finish before
    // the next case builds its own feed.
    navigation->popViewControllerAnimated(false);
    RunLoopTesting::advance(10);
    waitForReplies();
  }
}

TEST_F(SquareFeedActionsTest, ANewCommentLeadsTheFiveInlineCommentsAndIsSent) {
  // The work shows 5 comments. The new one leads, the oldest shown drops so "评论3" is last, and the
  // count goes from 5 to 6.
  server.replyByDefault("SjSqu", "add_comment", success(Value::object()));
  const auto feed = feedWith(Value::array({work({"1", "2", 0, 5})}));
  openCommentBar(*feed, 0);
  EXPECT_TRUE(barOnScreen(*feed));
  ASSERT_TRUE(feed->textView()->type("好看"));
  tapSend(*feed);
  const auto square = SquareListItems::work(feed->groupListArray()[0]);
  ASSERT_EQ(square->commentArray.size(), 5u);
  EXPECT_EQ(square->commentArray.front()->content, "好看");
  EXPECT_EQ(square->commentArray.front()->user->userName, kUserName);
  EXPECT_EQ(square->commentArray.back()->content, "评论3");
  EXPECT_EQ(square->feed_data_count["comment_count"], "6");
  // The comment is sent for the work's source id 1 and feed id f1, addressed to the publisher 2.
  EXPECT_EQ(lastFields("SjSqu", "add_comment"), (std::map<std::string, std::string>{{"access_token", kToken},
                                                                                    {"content", "好看"},
                                                                                    {"source_table", "squgrouppic"},
                                                                                    {"source_id", "1"},
                                                                                    {"if_share_feed", "0"},
                                                                                    {"to_comment_id", "f1"},
                                                                                    {"to_uid", "2"}}));
  EXPECT_EQ(feed->textView()->text(), "");
  EXPECT_FALSE(barOnScreen(*feed)) << "the bar is put away";

  // The bar is opened again and sent empty; the request count staying at 1 shows that nothing went
  // out.
  openCommentBar(*feed, 0);
  tapSend(*feed);
  EXPECT_EQ(server.requests("SjSqu", "add_comment").size(), 1u) << "an empty text sends nothing";
}

TEST_F(SquareFeedActionsTest, ACommentGoesToTheWorkItWasWrittenForWhateverTheFeedDidMeanwhile) {
  enum class Meanwhile { Refresh, Upload, Deletion };
  const struct {
    const char* name;
    Meanwhile meanwhile;
  } cases[] = {
      {"the refresh button reloads the works in another order", Meanwhile::Refresh},
      {"a new upload's row comes on top", Meanwhile::Upload},
      {"a work above it is deleted elsewhere", Meanwhile::Deletion},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.reset();
    server.replyByDefault("SjSqu", "add_comment", success(Value::object()));
    const auto feed = feedWith(Value::array({work({"1"}), work({"2"}), work({"3"})}));
    // Section 1 holds work 2, the work the comment is written for.
    openCommentBar(*feed, 1);
    ASSERT_TRUE(feed->textView()->type("第二张最好"));
    switch (c.meanwhile) {
      case Meanwhile::Refresh:
        server.reply("SjIndex", "index", success(feedPage(Value::array({work({"3"}), work({"1"}), work({"2"})}), 1)));
        ASSERT_TRUE(Finger::tap("刷新")) << Finger::lastError();
        waitForReplies();
        break;
      case Meanwhile::Upload:
        NSNotificationCenter::defaultCenter().postNotificationName(ZavoUploadDidStartNotification, nullptr);
        RunLoopTesting::runUntilIdle();
        break;
      case Meanwhile::Deletion:
        NSNotificationCenter::defaultCenter().postNotificationName(DeleteItem::kDeleteSucceededNotification, Value("1"));
        RunLoopTesting::runUntilIdle();
        break;
    }
    ASSERT_TRUE(barOnScreen(*feed));
    tapSend(*feed);

    // Whatever the feed did meanwhile, the single request names work 2 and its feed id f2.
    EXPECT_EQ(sent("SjSqu", "add_comment", "source_id"), std::vector<std::string>{"2"});
    EXPECT_EQ(sent("SjSqu", "add_comment", "to_comment_id"), std::vector<std::string>{"f2"});
    for (const std::string id : {"1", "2", "3"}) {
      const auto shown = listedWork(*feed, id);
      // After a deletion a work may no longer be listed, so it is skipped.
      if (!shown) continue;
      SCOPED_TRACE("work " + id);
      EXPECT_EQ(inlineComments(*shown), id == "2" ? std::vector<std::string>{"第二张最好"} : std::vector<std::string>{});
      // Only work 2 gets the comment and a count of 1; the others stay at 0.
      EXPECT_EQ(shown->feed_data_count["comment_count"], id == "2" ? "1" : "0");
    }
    navigation->popViewControllerAnimated(false);
    RunLoopTesting::advance(10);
    waitForReplies();
  }
}

TEST_F(SquareFeedActionsTest, ACommentPastTheLimitCanStillBeShortenedClearedOrSent) {
  // The text is 141 characters. Each case edits it differently and checks exactly what is sent.
  const std::string tooLong(141, 'x');
  const struct {
    const char* name;
    std::function<void(ZavoAtTextView&)> edit;
    std::string sent;
  } cases[] = {
      {"shortened", [](ZavoAtTextView& text) { ASSERT_TRUE(text.deleteBackward()); }, std::string(140, 'x')},
      {"cleared and typed anew",
       [](ZavoAtTextView& text) {
         // Selects all 141 characters so one delete clears them.
         ASSERT_TRUE(text.setSelection(NSMakeRange(0, 141)));
         ASSERT_TRUE(text.deleteBackward());
         ASSERT_TRUE(text.type("短评"));
       },
       "短评"},
      {"sent as it is", [](ZavoAtTextView&) {}, tooLong},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.reset();
    server.replyByDefault("SjSqu", "add_comment", success(Value::object()));
    const auto feed = feedWith(Value::array({work({"1"}), work({"2"})}));
    openCommentBar(*feed, 0);
    ASSERT_TRUE(feed->textView()->paste(tooLong));
    // Tapping the band over the feed takes the keyboard and the bar away while keeping the text.
    ASSERT_TRUE(Finger::tap(feed->tempBtn())) << "the band over the feed closes the keyboard";
    RunLoopTesting::advance(1);
    EXPECT_FALSE(feed->textView()->isFirstResponder());
    EXPECT_FALSE(barOnScreen(*feed));

    // "评论" again brings the bar and the text back, however long it is.
    openCommentBar(*feed, 0);
    EXPECT_TRUE(feed->textView()->isFirstResponder());
    ASSERT_TRUE(barOnScreen(*feed));
    EXPECT_EQ(feed->textView()->text(), tooLong);
    c.edit(*feed->textView());
    tapSend(*feed);
    EXPECT_EQ(sent("SjSqu", "add_comment", "content"), std::vector<std::string>{c.sent});
    EXPECT_EQ(sent("SjSqu", "add_comment", "source_id"), std::vector<std::string>{"1"});

    // The feed takes taps again once the bar is away.
    server.replyByDefault("SjSqu", "add_digg", success(Value::object()));
    ASSERT_TRUE(Finger::tap(actionBar(*feed, 0)->iLikeButton())) << Finger::lastError();
    waitForReplies();
    EXPECT_EQ(server.requests("SjSqu", "add_digg").size(), 1u);
    navigation->popViewControllerAnimated(false);
    RunLoopTesting::advance(10);
    waitForReplies();
  }
}

// The follow button of a work's publisher row: gone once the server takes
// the follow, from every row of that publisher; back with the reason when it
// does not.
TEST_F(SquareFeedActionsTest, FollowHidesTheButtonOnEveryRowOfThePublisher) {
  // Works 1 to 4 are published by users 2, 1, 3 and 2. Work 2 belongs to the signed-in user, so
  // its row shows no follow button.
  const auto feed = feedWith(Value::array({work({"1", "2"}), work({"2", "1"}), work({"3", "3"}), work({"4", "2"})}));
  // Counts as shown only if the row is a follow row and its button is not hidden.
  const auto followShown = [&](long section) {
    const auto row = std::dynamic_pointer_cast<UITableViewCellWithAvatarFollowButton>(cell(*feed, section, 0));
    return row && !row->followButton()->isHidden();
  };
  const auto shownOnRows = [&] {
    std::vector<bool> shown;
    for (long section = 0; section < 4; ++section) shown.push_back(followShown(section));
    return shown;
  };
  EXPECT_EQ(shownOnRows(), (std::vector<bool>{true, false, true, true})) << "no follow button on the user's own work";

  // The first follow is refused so the button's restore can be checked.
  server.reply("SjUser", "add_interest", refusal("关注太频繁"));
  auto row = std::dynamic_pointer_cast<UITableViewCellWithAvatarFollowButton>(cell(*feed, 3, 0));
  ASSERT_TRUE(Finger::tap(row->followButton())) << Finger::lastError();
  // While the request is out the button stays visible, disabled and titled "+关注".
  EXPECT_FALSE(row->followButton()->isHidden()) << "there until the server takes the follow";
  EXPECT_FALSE(row->followButton()->isEnabled());
  EXPECT_EQ(row->followButton()->currentTitle(), "+关注");
  waitForReplies();
  EXPECT_EQ(toastTexts(window), (std::vector<std::string>{"关注太频繁"}));
  const auto table = feed->tableView();
  // The row may be rebuilt after the reply, so the table is laid out and the cell is fetched anew.
  table->layoutIfNeeded();
  const auto shownNow = std::dynamic_pointer_cast<UITableViewCellWithAvatarFollowButton>(
      table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 3)));
  ASSERT_TRUE(shownNow);
  EXPECT_FALSE(shownNow->followButton()->isHidden()) << "still there when the follow is not taken";
  EXPECT_TRUE(shownNow->followButton()->isEnabled());
  EXPECT_EQ(shownNow->followButton()->currentTitle(), "+关注");
  EXPECT_EQ(shownOnRows(), (std::vector<bool>{true, false, true, true}));
  // Waiting for the toast to fade means the next toast list holds only the next message.
  RunLoopTesting::advance(Alert::kFadeDuration);

  server.reply("SjUser", "add_interest", success(Value::object()));
  row = std::dynamic_pointer_cast<UITableViewCellWithAvatarFollowButton>(cell(*feed, 3, 0));
  ASSERT_TRUE(Finger::tap(row->followButton())) << Finger::lastError();
  waitForReplies();
  // The follow request names the publisher 2 with the token under "token".
  EXPECT_EQ(lastFields("SjUser", "add_interest"),
            (std::map<std::string, std::string>{{"token", kToken}, {"user_id_list", "2"}}));
  EXPECT_EQ(toastTexts(window), (std::vector<std::string>{"关注成功！"}));
  // Sections 0 and 3 are both user 2's works, so both buttons go.
  EXPECT_EQ(shownOnRows(), (std::vector<bool>{false, false, true, false})) << "both works of user 2";
  EXPECT_TRUE(SquareListItems::work(feed->groupListArray()[0])->user->isFollowed);
}

TEST_F(SquareFeedActionsTest, ShareMenuOffersDeleteOnlyOnOwnWorks) {
  const auto feed = feedWith(Value::array({work({"1", "2"}), work({"2", "1"})}));
  // Opens the share menu from the row's down button, reads its titles and closes it by tapping
  // beside the items. It returns an empty list when no menu appears.
  const auto titles = [&](long section) {
    EXPECT_TRUE(Finger::tap(actionBar(*feed, section)->downButton())) << Finger::lastError();
    RunLoopTesting::advance(1);
    if (!feed->shareMenu()) return std::vector<std::string>{};
    const auto shown = UserInput::menuTitles(*feed->shareMenu());
    EXPECT_TRUE(UserInput::tapBesideMenuItems(feed->shareMenu()));
    return shown;
  };
  EXPECT_EQ(titles(0), (std::vector<std::string>{"微博", "微信", "朋友圈", "举报"}));
  EXPECT_EQ(titles(1), (std::vector<std::string>{"微博", "微信", "朋友圈", "举报", "删除"}));
}

TEST_F(SquareFeedActionsTest, WeChatMissingIsToldAndNothingIsSent) {
  const auto feed = feedWith(Value::array({work({"1", "2"})}));
  // With 微信 marked not installed, the entry shows a toast and sends no request.
  WXApi::setWXAppInstalled(false);
  ASSERT_TRUE(Finger::tap(actionBar(*feed, 0)->downButton())) << Finger::lastError();
  RunLoopTesting::advance(1);
  ASSERT_TRUE(Finger::tap("微信")) << Finger::lastError();
  RunLoopTesting::advance(1);
  EXPECT_EQ(toastTexts(window), (std::vector<std::string>{"请先安装微信"}));
  EXPECT_TRUE(WXApi::sentRequests().empty());
  // The toast goes before the next one.
  RunLoopTesting::advance(Alert::kFadeDuration + 2);

  // Marked installed and supporting the API, 朋友圈 sends exactly one request.
  WXApi::setWXAppInstalled(true);
  WXApi::setWXAppSupportApi(true);
  ASSERT_TRUE(Finger::tap(actionBar(*feed, 0)->downButton())) << Finger::lastError();
  RunLoopTesting::advance(1);
  ASSERT_TRUE(Finger::tap("朋友圈")) << Finger::lastError();
  RunLoopTesting::advance(1);
  EXPECT_EQ(WXApi::sentRequests().size(), 1u);
}

TEST_F(SquareFeedActionsTest, ConfirmedDeleteIsBroadcastAndLeavesTheFeed) {
  // The delete request succeeds, and after 确认 it carries the group id 1 and the feed id f1.
  server.reply("SjOther", "delWorks", success(Value::object()));
  const auto feed = feedWith(Value::array({work({"1", "1"}), work({"2", "2"})}));
  ASSERT_TRUE(Finger::tap(actionBar(*feed, 0)->downButton())) << Finger::lastError();
  RunLoopTesting::advance(1);
  ASSERT_TRUE(Finger::tap("删除")) << Finger::lastError();
  RunLoopTesting::advance(1);
  ASSERT_TRUE(Finger::tapAlertButton("确认"));
  waitForReplies();
  EXPECT_EQ(lastFields("SjOther", "delWorks"), (std::map<std::string, std::string>{
                                                   {"access_token", kToken}, {"group_id", "1"}, {"app_row_id", "f1"}}));
  // Only work 2 remains listed after the delete.
  EXPECT_EQ(listed(*feed), (std::vector<std::string>{"2"}));
}

TEST_F(SquareFeedActionsTest, EmojiKeysRespectTheLimitAndDeleteWholeEmoji) {
  const auto feed = feedWith(Value::array({work({"1"})}));
  openCommentBar(*feed, 0);
  const auto text = feed->textView();
  // The emoji toggle switches the text view's input view to the emoji keys.
  ASSERT_TRUE(UserInput::tapPicture("smile2"));
  std::string why;
  ASSERT_EQ(text->inputView(), feed->emojiView()) << "the toggle shows the emoji keys";
  auto& keyboard = *feed->emojiView();
  // Replaces the text with `typed` and puts the cursor at `cursor`, in UTF-16 units.
  const auto place = [&](const std::string& typed, unsigned long cursor) {
    ASSERT_TRUE(EmojiKeys::retype(*text, typed, cursor, &why)) << why;
  };

  place("ab", 0);
  ASSERT_TRUE(EmojiKeys::pressDelete(keyboard, &why)) << why;
  EXPECT_EQ(text->text(), "ab") << "nothing before the cursor";

  // 😀 takes two UTF-16 units, so cursor 3 sits after it. One delete removes both units and leaves
  // the cursor at 1.
  place("a😀", 3);
  ASSERT_TRUE(EmojiKeys::pressDelete(keyboard, &why)) << why;
  EXPECT_EQ(text->text(), "a");
  EXPECT_EQ(text->selectedRange().location, 1u);

  // "[smile]" is 7 units inserted at 1, so the cursor ends at 1 + 7 = 8.
  place("ab", 1);
  ASSERT_TRUE(EmojiKeys::press(keyboard, "[smile]", &why)) << why;
  EXPECT_EQ(text->text(), "a[smile]b");
  EXPECT_EQ(text->selectedRange().location, 8u);

  // 138 + 7 = 145 reaches past the 141 threshold, so the key leaves the text unchanged.
  const std::string full(138, 'x');
  place(full, 138);
  ASSERT_TRUE(EmojiKeys::press(keyboard, "[smile]", &why)) << why;
  EXPECT_EQ(text->text(), full) << "141 or more characters are not inserted";
}

TEST_F(SquareFeedActionsTest, EmojiDetectionFollowsTheRanges) {
  const struct {
    const char* text;
    bool emoji;
  } cases[] = {
      {"😀", true}, {"1\u20E3", true}, {"\u2600", true}, {"\u00A9", true}, {"\u3030", true},
      {"ab", false}, {"中文", false}, {"\U0001F900", false}, {"\u2B08", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Each string is converted to UTF-16 before the check.
    EXPECT_EQ(BaseSquareViewController::stringContainsEmoji(Text::toUTF16(c.text)), c.emoji);
  }
}

}  // namespace
