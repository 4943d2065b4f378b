// The tag page and the comment list against the built sample server, as the
// running app meets them: a tag's works and people, a square work opened from
// the grid, and a comment sent and read back on the next pull-down.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/base/util/Alert.h"
#include "app/people/SearchHeader.h"
#include "app/people/SearchZavofanViewController.h"
#include "app/people/TAGTableViewCell.h"
#include "app/works/CommentViewController.h"
#include "app/works/ContentViewController.h"
#include "app/works/TagHeaderView.h"
#include "app/works/TagViewController.h"
#include "platform/net/HTTPRequestManager.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UITableView.h"
#include "app/frame/views/SelfTableViewCell.h"
#include "app/frame/views/ZavoAtTextView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISegmentedControl.h"
#include "platform/ui/UITextField.h"
#include "tests/app/base/UserInput.h"
#include "tests/app/base/server/SampleServerProcess.h"
#include "tests/app/messages/MessagesTestSupport.h"

namespace {

class TagCommentsSampleServerTest : public MessagesTest {
 protected:
  void SetUp() override {
    MessagesTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(serveSignedIn(sampleServer));
  }
  void TearDown() override {
    EXPECT_TRUE(toastTexts(window).empty()) << "a toast is a failure (server log: " << sampleServer.logPath() << ")";
    HTTPRequestManager::shutdownNetworking();
    MessagesTest::TearDown();
  }
  SampleServerProcess sampleServer;
};

TEST_F(TagCommentsSampleServerTest, ATagShowsItsWorksAndPeopleAndOpensASquareWork) {
  auto tagPage = TagViewController::init();
  tagPage->setKeyWord("街拍");
  push(tagPage);
  ASSERT_FALSE(tagPage->groupListArray().empty());
  ASSERT_FALSE(tagPage->fansArray().empty());
  const auto table = tagPage->tableView();
  table->layoutIfNeeded();
  const auto row = std::dynamic_pointer_cast<SelfTableViewCell>(
      table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)));
  ASSERT_TRUE(row);
  const auto grid = row->collectionView();
  grid->layoutIfNeeded();
  ASSERT_TRUE(grid->tapItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(0, 0)));
  waitForReplies();
  RunLoopTesting::advance(1);
  const auto detail = std::dynamic_pointer_cast<ContentViewController>(top());
  ASSERT_TRUE(detail);
  EXPECT_TRUE(detail->isCustom());
}

TEST_F(TagCommentsSampleServerTest, ASentCommentShowsOnTheNextPullDown) {
  auto content = ContentObject::init();
  content->groupID = "2";
  content->appRowID = "2";
  content->user->user_id = "2";
  auto comments = CommentViewController::init();
  comments->setContentObject(content);
  comments->setActivitySeed(false);
  push(comments);
  const std::size_t before = comments->commentArray()->size();
  ASSERT_TRUE(UserInput::typeInto(comments->textView(), "样例评论"));
  RunLoopTesting::advance(0.5);
  ASSERT_TRUE(Finger::tap(comments->sendBtn()));
  waitForReplies();
  pullDown(*comments->tableView());
  ASSERT_EQ(comments->commentArray()->size(), before + 1);
}

// 小明 searches the tag 街拍, opens its page from the search, and deletes
// his work from its own page, opened from the tag page's grid (the page's
// menu, 删除, 确认): the work's page goes, the tag page under it no longer
// lists the work nor counts it (the other work stays) nor him among its
// people, and back on the search the tag's number of works is the server's
// again.
TEST_F(TagCommentsSampleServerTest, AWorkDeletedFromItsPageLeavesTheTagPageAndTheSearchUnderIt) {
  // 阿青 publishes a second #街拍# work from her own phone.
  const std::string hers = sampleServer.tokenOf("13800000002", "sample2");
  const Value uploaded = SampleServerProcess::dataOf(sampleServer.postAs(
      hers, "SjSecUserCenter", "uploadImg", {{"photos[0][file_code]", SampleServerProcess::photoCode(0x80)}}));
  ASSERT_TRUE(uploaded.is_array() && !uploaded.empty()) << uploaded.dump();
  ASSERT_EQ(SampleServerProcess::statusOf(sampleServer.postAs(
                hers, "SjSecUserCenter", "submitPost",
                {{"content", "#街拍# 阿青的街角"}, {"attach_ids", uploaded[0].value("attach_id", "")}})),
            1);

  const auto search = SearchZavofanViewController::init();
  search->setTitle("搜索");
  push(search);
  const auto field = search->header()->txtField();
  ASSERT_TRUE(UserInput::typeInto(field, "街拍"));
  ASSERT_TRUE(field->pressReturn());
  waitForReplies();
  ASSERT_TRUE(UserInput::tapSegment(search->header()->segment1(), 1));
  RunLoopTesting::advance(1);
  const auto tagRow = [&search] {
    const auto table = search->tableView();
    table->layoutIfNeeded();
    return std::dynamic_pointer_cast<TAGTableViewCell>(
        table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)));
  };
  ASSERT_TRUE(tagRow());
  EXPECT_EQ(tagRow()->numberLab()->text(), "2张作品");
  ASSERT_TRUE(search->tableView()->tapRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)))
      << Finger::lastError();
  waitForReplies();
  RunLoopTesting::advance(1);
  const auto tagPage = std::dynamic_pointer_cast<TagViewController>(top());
  ASSERT_TRUE(tagPage);
  const auto shown = [&tagPage] {
    std::vector<std::string> ids;
    for (const auto& work : tagPage->groupListArray()) ids.push_back(work->group_id.value_or(""));
    return ids;
  };
  const std::vector<std::string> before = shown();
  ASSERT_EQ(before.size(), 2u);
  const auto mine = std::find(before.begin(), before.end(), "5");
  ASSERT_NE(mine, before.end()) << "小明's work 5";
  const auto index = static_cast<NSInteger>(mine - before.begin());
  const auto table = tagPage->tableView();
  table->layoutIfNeeded();
  ASSERT_EQ(tagPage->header()->imageCount(), "2");
  ASSERT_EQ(tagPage->header()->fansCount(), "2") << "小明 and 阿青";
  const auto row = std::dynamic_pointer_cast<SelfTableViewCell>(
      table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)));
  ASSERT_TRUE(row);
  row->collectionView()->layoutIfNeeded();
  ASSERT_TRUE(row->collectionView()->tapItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(index, 0)));
  waitForReplies();
  RunLoopTesting::advance(1);
  const auto detail = std::dynamic_pointer_cast<ContentViewController>(top());
  ASSERT_TRUE(detail);

  ASSERT_TRUE(UserInput::tapPicture("3dot"));
  ASSERT_TRUE(Finger::tap("删除")) << Finger::lastError();
  RunLoopTesting::advance(1);
  ASSERT_TRUE(Finger::tapAlertButton("确认"));
  waitForReplies();
  RunLoopTesting::advance(1);
  EXPECT_EQ(top(), tagPage) << "the deleted work's page goes";
  EXPECT_EQ(toastTexts(window), std::vector<std::string>{"删除成功！"});
  RunLoopTesting::advance(Alert::kFadeDuration);

  table->layoutIfNeeded();
  std::vector<std::string> others = before;
  others.erase(others.begin() + index);
  EXPECT_EQ(shown(), others) << "only the deleted work leaves";
  EXPECT_EQ(tagPage->header()->imageCount(), "1");
  // 小明 has no other #街拍# work: the people are 阿青 alone.
  ASSERT_EQ(tagPage->fansArray().size(), 1u);
  EXPECT_EQ(tagPage->fansArray().front()->user_id, "2");
  EXPECT_EQ(tagPage->header()->fansCount(), "1");
  const auto after = std::dynamic_pointer_cast<SelfTableViewCell>(
      table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)));
  ASSERT_TRUE(after);
  after->collectionView()->layoutIfNeeded();
  EXPECT_EQ(after->collectionView()->numberOfItemsInSection(0), 1);

  // The server agrees on the next pull-down.
  pullDown(*table);
  EXPECT_EQ(shown(), others);
  EXPECT_EQ(tagPage->header()->imageCount(), "1");

  // The bar's back button, titled after the screen it goes back to.
  ASSERT_TRUE(Finger::tap("搜索")) << Finger::lastError();
  RunLoopTesting::advance(1);
  waitForReplies();
  ASSERT_EQ(top(), search);
  ASSERT_TRUE(tagRow());
  EXPECT_EQ(tagRow()->numberLab()->text(), "1张作品");
}

}  // namespace
