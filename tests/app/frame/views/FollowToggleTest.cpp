// Every follow control of the app, tapped as a finger taps it, against a
// scripted server: while the request is out the control shows the earlier
// state and takes no taps; it shows the new state only once the server holds
// it (taken, or refused as already so); a refusal or a failed request leaves
// the earlier state with the server's text, the follow's own failure text or
// the failure toast; the screen's record follows the outcome, and every
// ending tells every screen once how the server holds the user.

#include <gtest/gtest.h>

#include "app/base/server/PublicMethod.h"
#include "app/frame/views/FollowToggle.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UIButton.h"
#include "tests/app/frame/views/FollowScreens.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace FollowToggleTests {

namespace {

using Reply = LoopbackServer::Reply;
using FollowScreens::kOther;
using FollowScreens::look;

class FollowToggleTest : public ScreenDriversTest {
 protected:
  void SetUp() override {
    ScreenDriversTest::SetUp();
    resetServer();
    NSNotificationCenter::defaultCenter().setRecording(true);
    (void)NSNotificationCenter::defaultCenter().takeRecorded();
  }
  void TearDown() override {
    NSNotificationCenter::defaultCenter().setRecording(false);
    ScreenDriversTest::TearDown();
  }

  // Forgets what was asked and scripted; the activity page reads the
  // viewer's profile.
  void resetServer() {
    server.reset();
    server.replyByDefault("SjUserCenter", "user_profile",
                          success({{"user_id", kUserId}, {"user_name", kUserName}, {"user_avatar", "/a/1.jpg"}}));
  }
  // The following broadcasts since the last call: whom, followed or not, and
  // whether the call made the change.
  static std::vector<std::string> broadcasts() {
    std::vector<std::string> told;
    for (const auto& note : NSNotificationCenter::defaultCenter().takeRecorded()) {
      if (note.name != PublicMethod::kFollowingChangedNotification) continue;
      const auto change = FollowToggle::FollowingChange::fromNotification(note);
      for (const auto& id : change.userIds) {
        told.push_back(id + (change.follow ? " followed" : " not followed") + (change.taken ? ", made now" : ""));
      }
    }
    return told;
  }
};

enum class Answer { Taken, Refused, RefusedSilently, Failed, AlreadySo };

TEST_F(FollowToggleTest, EveryFollowControlShowsWhatTheServerHolds) {
  const struct {
    const char* name;
    bool follow;
    Answer answer;
  } answers[] = {
      {"follow taken", true, Answer::Taken},
      {"follow refused", true, Answer::Refused},
      {"follow refused without a reason", true, Answer::RefusedSilently},
      {"follow failed", true, Answer::Failed},
      {"already followed", true, Answer::AlreadySo},
      {"unfollow taken", false, Answer::Taken},
      {"unfollow refused", false, Answer::Refused},
      {"unfollow refused without a reason", false, Answer::RefusedSilently},
      {"unfollow failed", false, Answer::Failed},
      {"already not followed", false, Answer::AlreadySo},
  };
  for (const auto& s : FollowScreens::all()) {
    // The look of each state, as the screen draws it from its records.
    const auto looks = FollowScreens::looks(*this, s, [this] { resetServer(); });
    for (const auto& a : answers) {
      if (s.followOnly && !a.follow) continue;
      SCOPED_TRACE(std::string(s.name) + ": " + a.name);
      resetServer();
      const bool before = !a.follow;
      s.open(*this, before);
      (void)broadcasts();
      const auto control = s.control(*this);
      ASSERT_TRUE(control);
      ASSERT_EQ(look(control), looks[before]);
      ASSERT_TRUE(control->isEnabled());

      const char* act = a.follow ? "add_interest" : "un_interest";
      const Reply reply = a.answer == Answer::Taken             ? ok(Value::object())
                          : a.answer == Answer::Refused         ? refusal("关注失败，请稍后再试")
                          : a.answer == Answer::RefusedSilently ? Reply::json({{"status", 0}, {"error_info", "(null)"}})
                          : a.answer == Answer::Failed          ? Reply::status(500)
                                                                : refusal(a.follow ? "你已关注过TA" : "你还未关注TA");
      server.reply("SjUser", act, reply.heldUntil("answer"));
      ASSERT_TRUE(Finger::tap(control)) << Finger::lastError();
      ASSERT_TRUE(server.waitForRequests("SjUser", act, 1));
      EXPECT_EQ(look(control), looks[before] + " waiting") << "nothing changes before the answer";
      EXPECT_FALSE(control->isEnabled());

      const bool held = a.answer == Answer::Taken || a.answer == Answer::AlreadySo;
      const bool after = held ? a.follow : before;
      s.serverHolds(*this, after);
      server.release("answer");
      waitForReplies();
      EXPECT_EQ(server.requests("SjUser", act).size(), 1u);
      EXPECT_EQ(server.requests("SjUser", act)[0].field("user_id_list"), kOther);
      EXPECT_EQ(server.requests("SjUser", act)[0].field("token"), kToken);

      EXPECT_EQ(s.recorded(*this), after);
      const auto shownNow = s.control(*this);
      const bool gone = s.followOnly && after;
      EXPECT_EQ(look(shownNow), gone ? "(hidden)" : looks[after]);
      if (!gone) {
        EXPECT_TRUE(shownNow->isEnabled());
      }
      std::vector<std::string> toasts;
      if (a.answer == Answer::Taken && s.takenToast) toasts.push_back(s.takenToast);
      if (a.answer == Answer::Refused) toasts.push_back("关注失败，请稍后再试");
      if (a.answer == Answer::RefusedSilently) toasts.push_back(a.follow ? "关注失败" : "取消关注失败");
      if (a.answer == Answer::Failed) toasts.push_back("网络连接失败!");
      if (a.answer == Answer::AlreadySo) toasts.push_back(a.follow ? "你已关注过TA" : "你还未关注TA");
      EXPECT_EQ(toastTexts(window), toasts);
      EXPECT_EQ(broadcasts(), std::vector<std::string>{std::string(kOther) + (after ? " followed" : " not followed") +
                                                       (a.answer == Answer::Taken ? ", made now" : "")})
          << "every ending tells every screen what the server holds";
      leave();
    }
  }
}

}  // namespace

}  // namespace FollowToggleTests
