// The likers screen loads its first page from the square or the activity
// call, and a reply that comes after the screen is gone changes nothing.

#include <gtest/gtest.h>

#include "app/works/LikeViewController.h"
#include "platform/ui/UIView.h"
#include "tests/app/base/server/OperationTestSupport.h"

namespace {

using Reply = LoopbackServer::Reply;

const Value kLikers = {{"user_list", {{{"user_id", "2"}}, {{"user_id", "3"}}}},
                       {"data_list", {{{"user_id", "4"}}}},
                       {"total_page", 4},
                       {"total_count", 31}};

class LikeViewControllerTest : public OperationTest {};

TEST_F(LikeViewControllerTest, LoadsTheFirstPageOfTheRightList) {
  const struct {
    bool activitySeed;
    const char* mod;
    const char* act;
    std::size_t likers;
  } cases[] = {
      {false, "SjSqu", "digg_squ_list", 2},
      {true, "SjActivity", "actGroupDiggList", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.act);
    server.reply(c.mod, c.act, Replies::success(kLikers));
    const auto screen = LikeViewController::init();
    screen->setGroupId("11");
    screen->setActivitySeed(c.activitySeed);
    screen->setTitle("喜欢");
    screen->view();
    EXPECT_TRUE(screen->isLoading());
    waitForAnswer(c.mod, c.act);
    EXPECT_FALSE(screen->isLoading());
    EXPECT_EQ(screen->likeArray().size(), c.likers);
    EXPECT_EQ(screen->totalPage(), 4);
    EXPECT_EQ(sentFields(c.mod, c.act),
              (std::map<std::string, std::string>{
                  {"access_token", kToken}, {"group_id", "11"}, {"page", "1"}, {"limit", "10"}}));
  }
}

TEST_F(LikeViewControllerTest, AReplyForAScreenThatIsGoneDoesNothing) {
  server.reply("SjSqu", "digg_squ_list", Replies::success(kLikers).heldUntil("reply"));
  auto screen = LikeViewController::init();
  screen->setGroupId("11");
  screen->view();
  ASSERT_TRUE(server.waitForRequests("SjSqu", "digg_squ_list", 1));
  const std::weak_ptr<LikeViewController> weak = screen;
  screen.reset();
  EXPECT_TRUE(weak.expired()) << "the request must not keep the screen alive";
  server.release("reply");
  waitForAnswer("SjSqu", "digg_squ_list");
  EXPECT_FALSE(indicatorOn());
}

}  // namespace
