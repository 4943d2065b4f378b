// What the user does with a work in the square feed: like and unlike with
// the local update of counts and likers, inline comments from the input bar,
// follow, the share menu and delete, the emoji keyboard's insert and delete.

#include <gtest/gtest.h>

#include "app/frame/views/DigButton.h"
#include "app/frame/views/UITableViewCellWithAvatarFollowButton.h"
#include "app/frame/views/UITableViewCellWithDigButton.h"
#include "app/frame/views/ZavoAtTextView.h"
#include "app/frame/views/ZavoEmojiKeyboardView.h"
#include "platform/foundation/Text.h"
#include "platform/services/WXApi.h"
#include "platform/ui/Finger.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/PopMenu.h"
#include "platform/ui/UITableView.h"
#include "tests/app/works/SquareFeedTestSupport.h"

namespace {

class SquareFeedActionsTest : public SquareFeedTest {
 protected:
  std::shared_ptr<SquareFeedUnderTest> feedWith(const Value& list) {
    server.reply("SjIndex", "index", success(feedPage(list, 1)));
    server.replyByDefault("SjSqu", "add_digg", success(Value::object()));
    server.replyByDefault("SjSqu", "del_digg", success(Value::object()));
    return showFeed();
  }

  std::shared_ptr<UITableViewCellWithDigButton> actionBar(const BaseSquareViewController& feed, long section) {
    return std::dynamic_pointer_cast<UITableViewCellWithDigButton>(cell(feed, section, 2));
  }

  static std::vector<std::string> likerIds(const SquareObject& work) {
    std::vector<std::string> ids;
    for (const auto& liker : work.likeArray) ids.push_back(liker->user_id.value_or(""));
    return ids;
  }
};

TEST_F(SquareFeedActionsTest, LikeKeepsFourteenLikersWithTheUserFirst) {
  const auto feed = feedWith(Value::array({work({"1", "2", 14})}));
  const auto square = SquareListItems::work(feed->groupListArray()[0]);
  ASSERT_TRUE(Finger::tap(actionBar(*feed, 0)->iLikeButton()));
  waitForReplies();
  ASSERT_EQ(square->likeArray.size(), 14u);
  EXPECT_EQ(square->likeArray.front()->user_id, "1");
  EXPECT_EQ(square->likeArray.back()->user_id, "112") << "the last of the old likers dropped out";
  EXPECT_EQ(square->feed_data_count["digg_count"], "15");
  EXPECT_EQ(square->feed_data_count["is_digged"], "1");
  EXPECT_EQ(lastFields("SjSqu", "add_digg"),
            (std::map<std::string, std::string>{{"access_token", kToken}, {"feed_id", "f1"}}));
  EXPECT_EQ(actionBar(*feed, 0)->iLikeCount(), "15");
}

TEST_F(SquareFeedActionsTest, UnlikingTheOnlyLikeRemovesTheLikersRowAndNeverGoesBelowZero) {
  Value entry = work({"1"});
  entry["feed_digg_user_list"] = Value::array({person("1", kUserName)});
  entry["feed_data_count"]["is_digged"] = "1";
  entry["feed_data_count"]["digg_count"] = "0";
  const auto feed = feedWith(Value::array({entry}));
  EXPECT_EQ(feed->tableView()->numberOfRowsInSection(0), 5);
  ASSERT_TRUE(Finger::tap(actionBar(*feed, 0)->iLikeButton()));
  waitForReplies();
  const auto square = SquareListItems::work(feed->groupListArray()[0]);
  EXPECT_TRUE(square->likeArray.empty());
  EXPECT_EQ(square->feed_data_count["digg_count"], "0");
  EXPECT_EQ(feed->tableView()->numberOfRowsInSection(0), 4);
  EXPECT_EQ(server.requests("SjSqu", "del_digg").size(), 1u);
}

TEST_F(SquareFeedActionsTest, ARefusedLikeIsToastedAndStays) {
  server.reply("SjSqu", "add_digg", refusal("点赞失败"));
  const auto feed = feedWith(Value::array({work({"1"})}));
  ASSERT_TRUE(Finger::tap(actionBar(*feed, 0)->iLikeButton()));
  waitForReplies();
  EXPECT_EQ(toastTexts(window), (std::vector<std::string>{"点赞失败"}));
  EXPECT_EQ(SquareListItems::work(feed->groupListArray()[0])->feed_data_count["is_digged"], "1");
}

TEST_F(SquareFeedActionsTest, ANewCommentLeadsTheFiveInlineCommentsAndIsSent) {
  server.replyByDefault("SjSqu", "add_comment", success(Value::object()));
  const auto feed = feedWith(Value::array({work({"1", "2", 0, 5})}));
  ASSERT_TRUE(Finger::tap(actionBar(*feed, 0)->commentButton()));
  feed->textView()->setText("好看");
  feed->sendComment();
  waitForReplies();
  const auto square = SquareListItems::work(feed->groupListArray()[0]);
  ASSERT_EQ(square->commentArray.size(), 5u);
  EXPECT_EQ(square->commentArray.front()->content, "好看");
  EXPECT_EQ(square->commentArray.front()->user->userName, kUserName);
  EXPECT_EQ(square->commentArray.back()->content, "评论3");
  EXPECT_EQ(square->feed_data_count["comment_count"], "6");
  EXPECT_EQ(lastFields("SjSqu", "add_comment"), (std::map<std::string, std::string>{{"access_token", kToken},
                                                                                    {"content", "好看"},
                                                                                    {"source_table", "squgrouppic"},
                                                                                    {"source_id", "1"},
                                                                                    {"if_share_feed", "0"},
                                                                                    {"to_comment_id", "f1"},
                                                                                    {"to_uid", "2"}}));
  EXPECT_EQ(feed->textView()->text(), "");
  EXPECT_GT(feed->buttonPanel()->frame().origin.y, feed->view()->bounds().size.height) << "the bar is put away";

  feed->sendComment();
  waitForReplies();
  EXPECT_EQ(server.requests("SjSqu", "add_comment").size(), 1u) << "an empty text sends nothing";
}

TEST_F(SquareFeedActionsTest, ACommentPastTheLimitLeavesNoBandOverTheFeed) {
  const auto feed = feedWith(Value::array({work({"1"}), work({"2"})}));
  ASSERT_TRUE(Finger::tap(actionBar(*feed, 0)->commentButton()));
  ASSERT_TRUE(feed->textView()->isFirstResponder());
  feed->textView()->setText(std::string(141, 'x'));
  ASSERT_TRUE(Finger::tap(feed->tempBtn())) << "the band closes the keyboard";
  EXPECT_FALSE(feed->textView()->isFirstResponder());

  // "评论" again: editing cannot begin, and nothing is left over the feed.
  for (int attempt = 0; attempt < 2; ++attempt) {
    ASSERT_TRUE(Finger::tap(actionBar(*feed, 0)->commentButton()));
    EXPECT_FALSE(feed->textView()->isFirstResponder());
    EXPECT_FALSE(feed->tempBtn() && feed->tempBtn()->superview());
  }
  EXPECT_EQ(feed->textView()->text(), std::string(141, 'x')) << "the text is kept";
  // Taps on the feed reach it: the like button of the first work lies where the band was.
  const auto like = actionBar(*feed, 0)->iLikeButton();
  server.replyByDefault("SjSqu", "add_digg", success(Value::object()));
  ASSERT_TRUE(Finger::tap(like)) << Finger::lastError();
  waitForReplies();
  EXPECT_EQ(server.requests("SjSqu", "add_digg").size(), 1u);

  // Shortened, it can be edited and sent.
  feed->textView()->setText(std::string(140, 'x'));
  ASSERT_TRUE(Finger::tap(actionBar(*feed, 1)->commentButton()));
  EXPECT_TRUE(feed->textView()->isFirstResponder());
  server.replyByDefault("SjSqu", "add_comment", success(Value::object()));
  feed->sendComment();
  waitForReplies();
  EXPECT_EQ(lastFields("SjSqu", "add_comment")["to_comment_id"], "f2");
}

TEST_F(SquareFeedActionsTest, FollowHidesTheButtonAndMarksThePublisher) {
  server.reply("SjUser", "add_interest", success(Value::object()));
  const auto feed = feedWith(Value::array({work({"1", "2"}), work({"2", "1"})}));
  const auto theirs = std::dynamic_pointer_cast<UITableViewCellWithAvatarFollowButton>(cell(*feed, 0, 0));
  ASSERT_FALSE(theirs->followButton()->isHidden());
  const auto own = std::dynamic_pointer_cast<UITableViewCellWithAvatarFollowButton>(cell(*feed, 1, 0));
  EXPECT_TRUE(own->followButton()->isHidden()) << "no follow button on the user's own work";

  const auto again = std::dynamic_pointer_cast<UITableViewCellWithAvatarFollowButton>(cell(*feed, 0, 0));
  ASSERT_TRUE(Finger::tap(again->followButton()));
  EXPECT_TRUE(again->followButton()->isHidden());
  waitForReplies();
  EXPECT_EQ(lastFields("SjUser", "add_interest"),
            (std::map<std::string, std::string>{{"token", kToken}, {"user_id_list", "2"}}));
  EXPECT_EQ(toastTexts(window), (std::vector<std::string>{"关注成功！"}));
  EXPECT_TRUE(SquareListItems::work(feed->groupListArray()[0])->user->isFollowed);
}

TEST_F(SquareFeedActionsTest, ShareMenuOffersDeleteOnlyOnOwnWorks) {
  const auto feed = feedWith(Value::array({work({"1", "2"}), work({"2", "1"})}));
  const auto titles = [&](long section) {
    feed->share(*actionBar(*feed, section)->downButton());
    std::vector<std::string> shown;
    for (const auto& item : feed->shareMenu()->items()) shown.push_back(item->title());
    feed->shareMenu()->dismissMenu();
    return shown;
  };
  EXPECT_EQ(titles(0), (std::vector<std::string>{"微博", "微信", "朋友圈", "举报"}));
  EXPECT_EQ(titles(1), (std::vector<std::string>{"微博", "微信", "朋友圈", "举报", "删除"}));
}

TEST_F(SquareFeedActionsTest, WeChatMissingIsToldAndNothingIsSent) {
  const auto feed = feedWith(Value::array({work({"1", "2"})}));
  WXApi::setWXAppInstalled(false);
  feed->share(*actionBar(*feed, 0)->downButton());
  ASSERT_TRUE(feed->shareMenu()->selectItemAtIndex(1));
  RunLoopTesting::advance(1);
  EXPECT_EQ(toastTexts(window), (std::vector<std::string>{"请先安装微信"}));
  EXPECT_TRUE(WXApi::sentRequests().empty());

  WXApi::setWXAppInstalled(true);
  WXApi::setWXAppSupportApi(true);
  feed->share(*actionBar(*feed, 0)->downButton());
  ASSERT_TRUE(feed->shareMenu()->selectItemAtIndex(2));
  RunLoopTesting::advance(1);
  EXPECT_EQ(WXApi::sentRequests().size(), 1u);
}

TEST_F(SquareFeedActionsTest, ConfirmedDeleteIsBroadcastAndLeavesTheFeed) {
  server.reply("SjOther", "delWorks", success(Value::object()));
  const auto feed = feedWith(Value::array({work({"1", "1"}), work({"2", "2"})}));
  feed->share(*actionBar(*feed, 0)->downButton());
  ASSERT_TRUE(feed->shareMenu()->selectItemAtIndex(4));
  RunLoopTesting::advance(1);
  ASSERT_TRUE(Finger::tapAlertButton("确认"));
  waitForReplies();
  EXPECT_EQ(lastFields("SjOther", "delWorks"), (std::map<std::string, std::string>{
                                                   {"access_token", kToken}, {"group_id", "1"}, {"app_row_id", "f1"}}));
  EXPECT_EQ(listed(*feed), (std::vector<std::string>{"2"}));
}

TEST_F(SquareFeedActionsTest, EmojiKeysRespectTheLimitAndDeleteWholeEmoji) {
  const auto feed = feedWith(Value::array({work({"1"})}));
  feed->buttonPanel();
  const auto text = feed->textView();
  auto& keyboard = *feed->emojiView();

  text->setText("ab");
  text->setSelectedRange(NSMakeRange(0, 0));
  feed->userdidClickBackButtonForZavoEmojiKeyboardView(keyboard);
  EXPECT_EQ(text->text(), "ab") << "nothing before the cursor";

  text->setText("a😀");
  text->setSelectedRange(NSMakeRange(3, 0));
  feed->userdidClickBackButtonForZavoEmojiKeyboardView(keyboard);
  EXPECT_EQ(text->text(), "a");
  EXPECT_EQ(text->selectedRange().location, 1u);

  text->setText("ab");
  text->setSelectedRange(NSMakeRange(1, 0));
  feed->ZavoEmojiKeyboardView_didSelectEmoji(keyboard, "[smile]");
  EXPECT_EQ(text->text(), "a[smile]b");
  EXPECT_EQ(text->selectedRange().location, 8u);

  const std::string full(138, 'x');
  text->setText(full);
  text->setSelectedRange(NSMakeRange(138, 0));
  feed->ZavoEmojiKeyboardView_didSelectEmoji(keyboard, "[smile]");
  EXPECT_EQ(text->text(), full) << "141 or more characters are not inserted";

  feed->textViewShouldEndEditing(*text);
  text->setText(std::string(141, 'x'));
  EXPECT_FALSE(feed->textViewShouldBeginEditing(*text));
  EXPECT_FALSE(feed->tempBtn() && feed->tempBtn()->superview()) << "no band for a refused editing";
  text->setText(std::string(140, 'x'));
  EXPECT_TRUE(feed->textViewShouldBeginEditing(*text));
  feed->textViewShouldEndEditing(*text);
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
    EXPECT_EQ(BaseSquareViewController::stringContainsEmoji(Text::toUTF16(c.text)), c.emoji);
  }
}

}  // namespace
