// The detail page and the liker list against the built sample server: every
// call they make is answered, and likes and comments are kept.

#include <gtest/gtest.h>

#include "app/base/server/PublicMethod.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/ZavoAtTextView.h"
#include "app/works/ContentViewController.h"
#include "app/works/LikeViewController.h"
#include "platform/net/HTTPRequestManager.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UITableView.h"
#include "tests/app/base/UserInput.h"
#include "tests/app/base/server/SampleServerProcess.h"
#include "tests/app/works/ContentTestSupport.h"

namespace {

class ContentSampleServerTest : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(serveSignedIn(sampleServer, &token_));
  }
  void TearDown() override {
    EXPECT_TRUE(toastTexts(window).empty() || toastTexts(window).back() == "评论成功")
        << "a toast is a failure (server log: " << sampleServer.logPath() << ")";
    HTTPRequestManager::shutdownNetworking();
    ContentTest::TearDown();
  }

  // The page of work `groupId`, filled as the tag page fills it, pushed.
  std::shared_ptr<ContentViewController> openFetched(const std::string& groupId) {
    std::shared_ptr<ContentObject> fetched;
    PublicMethod::getContentFromTagViewControllerWithParameters_competionBlock_responseBlock(
        {{"access_token", token_}, {"group_id", groupId}},
        [&fetched](std::shared_ptr<ContentObject> work) { fetched = std::move(work); }, nullptr);
    waitForReplies();
    if (!fetched) return nullptr;
    const auto page = ContentViewController::initWithGroupID_isCustom(groupId, true);
    page->setContentObject(fetched);
    page->setTitle("正文");
    push(page);
    return page;
  }

  SampleServerProcess sampleServer;
  // User 1's session.
  std::string token_;
};

TEST_F(ContentSampleServerTest, AFetchedWorkShowsItsListsAndKeepsALikeAndAComment) {
  const auto page = openFetched("2");
  ASSERT_TRUE(page);
  const auto comments = page->contentObject()->commentArray.size();

  tapLikeTab(page);
  const auto likers = page->contentObject()->likeArray.size();
  RunLoopTesting::advance(1);  // the like bar comes up with its tab
  ASSERT_TRUE(Finger::tap(page->likeButton())) << Finger::lastError();
  waitForReplies();
  tapLikeTab(page);
  EXPECT_EQ(page->contentObject()->likeArray.size(), page->contentObject()->isDiged ? likers + 1 : likers - 1);

  tapCommentTab(page);
  RunLoopTesting::advance(1);  // the comment bar comes back with its tab
  ASSERT_TRUE(UserInput::typeInto(page->textView(), "样例评论"));
  ASSERT_TRUE(Finger::tap(page->sendBtn())) << Finger::lastError();
  waitForReplies();
  EXPECT_EQ(page->contentObject()->commentArray.size(), std::min<std::size_t>(comments + 1, 10));

  const auto likerList = LikeViewController::init();
  likerList->setGroupId("2");
  likerList->setTitle("喜欢");
  push(likerList);
  EXPECT_EQ(likerList->likeArray().size(), page->contentObject()->likeArray.size());
}

// 海边的清晨's page scrolled by a finger to the end of its long comment list,
// then its 喜欢 tab: the shorter list brings the page back within its content,
// showing the tab's rows, never a blank screen past the end.
TEST_F(ContentSampleServerTest, AShorterTabBringsAPageScrolledPastItsEndBackWithinIt) {
  const auto page = openFetched("100");
  ASSERT_TRUE(page);
  const auto table = page->tableView();
  ASSERT_GE(page->contentObject()->commentArray.size(), 10u);
  // Strokes up the middle of the screen until the list moves no more.
  for (int stroke = 0; stroke < 20; ++stroke) {
    const CGFloat before = table->contentOffset().y;
    ASSERT_TRUE(Finger::drag(CGPointMake(160, 420), CGPointMake(160, 120))) << Finger::lastError();
    waitForReplies();
    if (table->contentOffset().y == before) break;
  }
  const CGFloat scrolled = table->contentOffset().y;
  ASSERT_GT(scrolled, 600) << "down the comments";

  ASSERT_TRUE(Finger::tap(page->iLikeButton())) << Finger::lastError();
  waitForReplies();
  page->view()->layoutIfNeeded();
  EXPECT_LT(table->contentOffset().y, scrolled);
  EXPECT_LE(table->contentOffset().y, table->maximumContentOffset().y) << "within what the tab shows";
  const auto likes = table->rectForSection(1);
  EXPECT_TRUE(CGRectIntersectsRect(likes, table->bounds())) << "the tab's rows are on screen";
  EXPECT_FALSE(table->visibleCells().empty());
}

}  // namespace
