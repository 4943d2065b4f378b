// The square feed's follow buttons against the built sample server: a follow
// or unfollow made on a publisher's profile page, or on one of the feed's
// rows, shows on every row of that publisher when the user comes back.

#include <gtest/gtest.h>

#include "app/base/util/Alert.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/UITableViewCellWithAvatarFollowButton.h"
#include "app/people/PersonalProfileHeaderView.h"
#include "app/people/PersonalProfileTableViewController.h"
#include "app/works/AllSquareViewController.h"
#include "platform/net/HTTPRequestManager.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UITableView.h"
#include "tests/app/base/server/SampleServerProcess.h"
#include "tests/app/works/SquareFeedTestSupport.h"

namespace {

// In the sample world 小明 (1) follows 阿青 (2) and 林间拍客 (3), not Luna_摄影
// (4), whose works 8 and 3 are both on the latest feed's first page, nor
// 老周的胶片 (5).
constexpr const char* kLuna = "4";
constexpr const char* kLaoZhou = "5";

class SquareFollowSampleServerTest : public SquareFeedTest {
 protected:
  void SetUp() override {
    SquareFeedTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(serveSignedIn(sampleServer));
  }
  void TearDown() override {
    HTTPRequestManager::shutdownNetworking();
    SquareFeedTest::TearDown();
  }

  // The sections of the works `userId` published, in the feed's order.
  static std::vector<long> worksBy(const BaseSquareViewController& feed, const std::string& userId) {
    std::vector<long> sections;
    const auto& list = feed.groupListArray();
    for (std::size_t i = 0; i < list.size(); ++i) {
      const auto work = SquareListItems::work(list[i]);
      if (work && work->user && work->user->user_id == userId) sections.push_back(static_cast<long>(i));
    }
    return sections;
  }
  static std::shared_ptr<UITableViewCellWithAvatarFollowButton> publisherRow(const BaseSquareViewController& feed,
                                                                             long section) {
    return std::dynamic_pointer_cast<UITableViewCellWithAvatarFollowButton>(cell(feed, section, 0));
  }
  // Whether each row of `userId`'s works shows "+关注".
  static std::vector<bool> followShown(const BaseSquareViewController& feed, const std::string& userId) {
    std::vector<bool> shown;
    for (const long section : worksBy(feed, userId)) {
      const auto row = publisherRow(feed, section);
      shown.push_back(row && !row->followButton()->isHidden());
    }
    return shown;
  }
  void tap(const std::shared_ptr<UIView>& view) {
    ASSERT_TRUE(Finger::tap(view)) << Finger::lastError();
    waitForReplies();
    RunLoopTesting::advance(1);
    // Each follow says so; the next one is told alone.
    RunLoopTesting::advance(Alert::kFadeDuration);
  }
  // A finger on the publisher's avatar, on their header's follow button, and
  // on the page's back button.
  void followOnTheProfile(const BaseSquareViewController& feed, long section) {
    tap(publisherRow(feed, section)->avatar());
    const auto profile = std::dynamic_pointer_cast<PersonalProfileTableViewController>(top());
    ASSERT_TRUE(profile);
    ASSERT_TRUE(profile->header());
    tap(profile->header()->followButton());
    tap(profile->backButton());
    ASSERT_NE(std::dynamic_pointer_cast<PersonalProfileTableViewController>(top()), profile);
  }

  SampleServerProcess sampleServer;
};

TEST_F(SquareFollowSampleServerTest, AFollowMadeElsewhereShowsOnEveryRowOfThePublisher) {
  const auto feed = showLatest();
  const auto luna = worksBy(*feed, kLuna);
  ASSERT_EQ(luna.size(), 2u);
  ASSERT_EQ(followShown(*feed, kLuna), (std::vector<bool>{true, true}));
  ASSERT_EQ(followShown(*feed, kLaoZhou), (std::vector<bool>{true}));

  followOnTheProfile(*feed, luna[0]);
  EXPECT_EQ(followShown(*feed, kLuna), (std::vector<bool>{false, false})) << "followed on her profile";
  EXPECT_EQ(followShown(*feed, kLaoZhou), (std::vector<bool>{true}));

  // The same button on her profile now says "√已关注": a tap unfollows.
  followOnTheProfile(*feed, luna[1]);
  EXPECT_EQ(followShown(*feed, kLuna), (std::vector<bool>{true, true})) << "unfollowed on her profile";

  tap(publisherRow(*feed, luna[1])->followButton());
  EXPECT_EQ(followShown(*feed, kLuna), (std::vector<bool>{false, false})) << "followed on one of her rows";
  EXPECT_EQ(followShown(*feed, kLaoZhou), (std::vector<bool>{true}));
}

}  // namespace
