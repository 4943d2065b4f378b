// The tag page and the comment list against the built sample server, as the
// running app meets them: a tag's works and people, a square work opened from
// the grid, and a comment sent and read back on the next pull-down.

#include <gtest/gtest.h>

#include "app/works/CommentViewController.h"
#include "app/works/ContentViewController.h"
#include "app/works/TagViewController.h"
#include "platform/net/HTTPRequestManager.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UITableView.h"
#include "app/frame/views/SelfTableViewCell.h"
#include "app/frame/views/ZavoAtTextView.h"
#include "platform/ui/UIButton.h"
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

}  // namespace
