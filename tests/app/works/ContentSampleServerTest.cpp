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

  SampleServerProcess sampleServer;
  // User 1's session.
  std::string token_;
};

TEST_F(ContentSampleServerTest, AFetchedWorkShowsItsListsAndKeepsALikeAndAComment) {
  std::shared_ptr<ContentObject> fetched;
  PublicMethod::getContentFromTagViewControllerWithParameters_competionBlock_responseBlock(
      {{"access_token", token_}, {"group_id", "2"}},
      [&fetched](std::shared_ptr<ContentObject> work) { fetched = std::move(work); }, nullptr);
  waitForReplies();
  ASSERT_TRUE(fetched);
  const auto page = ContentViewController::initWithGroupID_isCustom("2", true);
  page->setContentObject(fetched);
  page->setTitle("正文");
  push(page);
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

}  // namespace
