// The people screens against the built sample server, signed in with a
// sample account's number and password: the interest page that ends sign-up
// draws every person's avatar from the address the server hands it.

#include <gtest/gtest.h>

#include "app/base/server/ReplyEnvelope.h"
#include "app/base/server/ServerCall.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/people/DiscoverInterstTableViewController.h"
#include "app/people/InteristTableViewCell.h"
#include "platform/image/UIImage.h"
#include "platform/net/HTTPRequestManager.h"
#include "platform/ui/UITableView.h"
#include "tests/app/base/server/SampleServerProcess.h"
#include "tests/app/people/PeopleTestSupport.h"
#include "tests/support/Patience.h"

namespace {

class PeopleSampleServerTest : public PeopleTest {
 protected:
  void SetUp() override {
    PeopleTest::SetUp();
    std::string error;
    ASSERT_TRUE(sampleServer.start(&error)) << error;
    sampleServer.serveApp(dataRoot_->path());
    signInAs("13800000001", "sample1");
  }
  void TearDown() override {
    EXPECT_TRUE(toasts().empty()) << "a toast is a failure (server log: " << sampleServer.logPath() << ")";
    HTTPRequestManager::shutdownNetworking();
    PeopleTest::TearDown();
  }

  // Signs in the way the login screen does and keeps the session it is given.
  void signInAs(const std::string& account, const std::string& password) {
    Value data;
    ServerCall::post(
        "SjUser", "authorize", {{"user", account}, {"password", password}}, IndicatorUse::Untouched,
        [&data](const ReplyEnvelope& envelope) {
          if (const Value* reply = envelope.dataDictionary()) data = *reply;
        },
        [](const NSError&) {});
    waitForReplies();
    ASSERT_TRUE(data.is_object()) << "no session for " << account;
    signIn(data.value("access_token", ""), data.value("user_id", ""));
  }

  SampleServerProcess sampleServer;
};

TEST_F(PeopleSampleServerTest, TheInterestPageDrawsEveryPersonsAvatar) {
  const auto page = DiscoverInterstTableViewController::initWithStyle_interestList_isPushBySignUp(
      UITableViewStyle::Grouped, Value::array(), true);
  push(page);
  ASSERT_GT(page->interestList().size(), 0u);
  const auto table = page->tableView();
  for (NSInteger section = 0; section < table->numberOfSections(); ++section) {
    for (NSInteger row = 0; row < table->numberOfRowsInSection(section); ++row) {
      SCOPED_TRACE(testing::Message() << "person " << section << "." << row);
      const auto path = NSIndexPath::indexPathForRow_inSection(row, section);
      table->scrollToRowAtIndexPath_atScrollPosition_animated(path, UITableViewScrollPosition::Middle, false);
      table->layoutIfNeeded();
      const auto cell = std::dynamic_pointer_cast<InteristTableViewCell>(table->cellForRowAtIndexPath(path));
      ASSERT_TRUE(cell && cell->avatar());
      const auto avatar = cell->avatar();
      const auto drawn = [&] { return avatar->image() && avatar->image()->name() != "avatarPlaceholder.jpg"; };
      EXPECT_TRUE(RunLoopTesting::waitUntil(drawn, kPatienceSeconds)) << "still the placeholder";
    }
  }
}

}  // namespace
