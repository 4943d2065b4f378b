// Publishing against the built sample server: a two-photo work is uploaded,
// submitted and then appears in the square feed with its text.

#include <gtest/gtest.h>

#include "app/base/model/SourceObject.h"
#include "app/base/model/SquareFeedItem.h"
#include "app/base/model/SquareObject.h"
#include "app/base/server/PublicMethod.h"
#include "app/frame/views/ZavoAtTextView.h"
#include "app/publishing/UploadNotifications.h"
#include "app/publishing/UploadRequests.h"
#include "platform/net/HTTPRequestManager.h"
#include "tests/app/base/server/SampleServerProcess.h"
#include "tests/app/publishing/ComposeTestSupport.h"

namespace {

// Compose tests against a real sample server, signed in as user 1; serveSignedIn fills token_ for
// the test's own direct calls.
class PublishSampleServerTest : public ComposeTest {
 protected:
  void SetUp() override {
    ComposeTest::SetUp();
    // A failure in serving or signing in stops SetUp, so no test runs without a session.
    ASSERT_NO_FATAL_FAILURE(serveSignedIn(sampleServer, &token_));
  }
  void TearDown() override {
    // Any toast left at the end fails the test, pointing to the server log.
    EXPECT_TRUE(toasts().empty()) << "a toast is a failure (server log: " << sampleServer.logPath() << ")";
    HTTPRequestManager::shutdownNetworking();
    ComposeTest::TearDown();
  }
  SampleServerProcess sampleServer;
  // User 1's session.
  std::string token_;
};

TEST_F(PublishSampleServerTest, APublishedWorkAppearsInTheSquare) {
  // true publishes to the square, with no activity id.
  present(PublishViewController::initForPublishSquOrNot_actID(true, std::nullopt));
  pick(2);
  type("#海边# 样例作品");
  tapSend();
  // The half second lets sending start; the first wait answers the uploads, and after one tick
  // interval the second wait takes the remaining replies, after which one finish notification is
  // expected.
  RunLoopTesting::advance(0.5);
  waitForReplies();
  RunLoopTesting::advance(UploadRequests::kTickInterval);
  waitForReplies();
  ASSERT_EQ(posted(ZavoUploadDidFinishNotification).size(), 1u);

  std::vector<SquareFeedItem> feed;
  // A null items leaves feed empty, which the check below then reports.
  PublicMethod::getSquareInfoWithParameter_completionBlock_responseBlock(
      {{"access_token", token_}, {"page", "1"}, {"limit", "10"}, {"flagStyle", "1"}},
      [&feed](auto items) {
        if (items) feed = *items;
      },
      nullptr);
  waitForReplies();
  // The latest feed, newest first: the new work leads it.
  std::shared_ptr<SquareObject> work;
  // Entries of other kinds are skipped; the first work in the feed is taken.
  for (const auto& item : feed) {
    if (const auto* entry = std::get_if<std::shared_ptr<SquareObject>>(&item)) {
      work = *entry;
      break;
    }
  }
  ASSERT_TRUE(work && work->source) << "the latest feed has works";
  EXPECT_EQ(work->source->content.value_or(""), "#海边# 样例作品") << "the new work is the first of the latest feed";
  EXPECT_EQ(work->source->imageArray.size(), 2u);
}

}  // namespace
