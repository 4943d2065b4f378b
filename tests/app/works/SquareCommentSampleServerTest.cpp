// A comment from the square's input bar against the built sample server,
// whose reply is lost: after the server stored it (the card shows it once,
// its count as the server counts, the bar cleared) or on its way in (the
// words back in the bar, one toast); 发送 again never stores it twice, also
// beside an earlier comment with the same words.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/base/model/CommentObject.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/UITableViewCellWithDigButton.h"
#include "app/frame/views/ZavoAtTextView.h"
#include "app/works/AllSquareViewController.h"
#include "platform/net/HTTPRequestManager.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UITableView.h"
#include "tests/app/base/server/SampleServerProcess.h"
#include "tests/app/works/SquareFeedTestSupport.h"

namespace {

class SquareCommentSampleServerTest : public SquareFeedTest {
 protected:
  void SetUp() override {
    SquareFeedTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(serveSignedIn(sampleServer, &token));
  }
  void TearDown() override {
    HTTPRequestManager::shutdownNetworking();
    SquareFeedTest::TearDown();
  }

  // The action row (评论, like, share) of the work in `section`.
  static std::shared_ptr<UITableViewCellWithDigButton> actions(const BaseSquareViewController& feed, long section) {
    const auto table = const_cast<BaseSquareViewController&>(feed).tableView();
    for (long row = 0; row < table->numberOfRowsInSection(section); ++row) {
      if (auto found = std::dynamic_pointer_cast<UITableViewCellWithDigButton>(cell(feed, section, row))) return found;
    }
    return nullptr;
  }
  // A finger on the work's 评论, `words` typed into the bar that rises (after
  // what it holds), and 发送.
  void comment(BaseSquareViewController& feed, long section, const std::string& words) {
    const auto row = actions(feed, section);
    ASSERT_TRUE(row);
    ASSERT_TRUE(Finger::tap(row->commentButton())) << Finger::lastError();
    RunLoopTesting::advance(1);
    if (!words.empty()) {
      ASSERT_TRUE(feed.textView()->type(words));
    }
    RunLoopTesting::advance(0.5);
    ASSERT_TRUE(Finger::tap(feed.sendBtn())) << Finger::lastError();
    waitForReplies();
    RunLoopTesting::advance(0.5);
  }
  // The work's comments as the server holds them: how many with `words` by
  // the signed-in user, and the total.
  std::pair<int, std::string> stored(const std::string& groupId, const std::string& words) const {
    const Value data = SampleServerProcess::dataOf(sampleServer.postAs(
        token, "SjSqu", "comment_squ_list", {{"group_id", groupId}, {"page", "1"}, {"limit", "100"}}));
    int own = 0;
    for (const auto& entry : data.value("user_list", Value::array())) {
      if (entry.value("uid", "") == "1" && entry.value("content", "") == words) ++own;
    }
    const Value& total = data.value("total_count", Value());
    return {own, total.is_number() ? std::to_string(total.get<long long>()) : total.dump()};
  }
  // The latest feed and its first work, which the tests comment on.
  struct Shown {
    std::shared_ptr<AllSquareViewController> feed;
    std::shared_ptr<SquareObject> work;
    std::string groupId;
  };
  void showFirstWork(Shown* shown) {
    shown->feed = showLatest();
    const auto& list = shown->feed->groupListArray();
    ASSERT_FALSE(list.empty());
    shown->work = SquareListItems::work(list[0]);
    ASSERT_TRUE(shown->work);
    shown->groupId = SquareListItems::groupID(list[0]);
  }
  static int shownOnCard(const SquareObject& work, const std::string& words) {
    return static_cast<int>(std::count_if(work.commentArray.begin(), work.commentArray.end(),
                                          [&](const auto& c) { return c && c->content == words; }));
  }

  SampleServerProcess sampleServer;
  std::string token;
};

TEST_F(SquareCommentSampleServerTest, ACommentWhoseReplyIsLostIsShownAndStoredOnce) {
  Shown shown;
  ASSERT_NO_FATAL_FAILURE(showFirstWork(&shown));
  const auto& [feed, work, groupId] = shown;
  const long section = 0;
  int round = 0;
  for (const auto& c : SampleServerProcess::kLostReplies) {
    SCOPED_TRACE(c.name);
    const std::string words = "光线真好" + std::to_string(++round);
    int expected = 0;
    if (c.sentBefore) {
      comment(*feed, section, words);
      expected = 1;
    }
    ASSERT_TRUE(sampleServer.fail("add_comment", c.outcome));
    comment(*feed, section, words);
    if (c.stored) {
      ++expected;
      EXPECT_EQ(toastTexts(window), std::vector<std::string>{}) << "a comment the server holds is no failure";
      EXPECT_EQ(feed->textView()->text(), "");
    } else {
      EXPECT_EQ(toastTexts(window), std::vector<std::string>{"评论失败"});
      EXPECT_EQ(feed->textView()->text(), words) << "the words come back to the bar";
    }
    EXPECT_EQ(shownOnCard(*work, words), expected);
    const auto [own, total] = stored(groupId, words);
    EXPECT_EQ(own, expected);
    EXPECT_EQ(work->feed_data_count.value("comment_count", ""), total)
        << "the card counts the comments the server holds";
    EXPECT_TRUE(feed->sendBtn()->isEnabled()) << "发送 takes taps again";

    // 发送 again, with what the bar holds (nothing, when it went).
    RunLoopTesting::advance(2);
    comment(*feed, section, "");
    if (!c.stored) ++expected;
    EXPECT_EQ(shownOnCard(*work, words), expected) << "the card shows it once";
    EXPECT_EQ(stored(groupId, words).first, expected) << "the server holds it once";
    RunLoopTesting::advance(2);
  }
}

// A comment the server will not keep (past a comment's length, or a body
// past what it takes at all, answered HTTP 413) is refused with its text:
// the words stay in the bar, nothing is stored or shown on the card, and
// nothing is read back.
TEST_F(SquareCommentSampleServerTest, ACommentTheServerWillNotKeepIsRefusedWithItsTextAndStaysInTheBar) {
  std::string pastItsLength;
  for (int i = 0; i < 501; ++i) pastItsLength += "评";
  // Words with blanks between them, as a long text is written.
  std::string pastTheBodyLimit;
  for (int i = 0; i < 20000; ++i) pastTheBodyLimit += "评论评论 ";
  const struct {
    const char* name;
    const std::string& words;
    const char* refused;
  } cases[] = {
      {"501 characters", pastItsLength, "评论不能超过500个字"},
      {"100,000 characters, a body of 740 KB", pastTheBodyLimit, "提交的内容过大（不能超过256KB）"},
  };
  Shown shown;
  ASSERT_NO_FATAL_FAILURE(showFirstWork(&shown));
  const auto& [feed, work, groupId] = shown;
  const long section = 0;
  const Value countBefore = work->feed_data_count.value("comment_count", Value());
  const auto reads = [this] { return sampleServer.timesLogged("SjSqu/comment_squ_list "); };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t readsBefore = reads();
    comment(*feed, section, c.words);
    EXPECT_EQ(toastTexts(window), std::vector<std::string>{c.refused}) << "the server's text, never a failure";
    EXPECT_EQ(feed->textView()->text(), c.words) << "the words stay in the bar";
    EXPECT_EQ(shownOnCard(*work, c.words), 0);
    EXPECT_EQ(describe(work->feed_data_count.value("comment_count", Value())), describe(countBefore));
    EXPECT_EQ(reads(), readsBefore + 1) << "the page read before sending, and no read-back";
    EXPECT_EQ(stored(groupId, c.words).first, 0);
    EXPECT_TRUE(feed->sendBtn()->isEnabled()) << "发送 takes taps again";
    // The bar is put away for the next round.
    ASSERT_TRUE(feed->textView()->setSelection(NSMakeRange(0, feed->textView()->text().size())));
    ASSERT_TRUE(feed->textView()->deleteBackward());
    RunLoopTesting::advance(3);
  }
}

}  // namespace
