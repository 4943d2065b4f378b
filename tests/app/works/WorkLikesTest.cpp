// The like button of every screen that shows likes, tapped as a finger taps
// it, against a scripted server: the like shows at once and the button waits
// for the answer; one the server takes, or refuses as already so, stays; one
// it refuses otherwise, or that never reaches it, goes back to what the work
// showed before (what the server holds), with the server's text, the like's
// own failure text or the failure toast; a second tap while the call is out
// asks nothing.

#include <gtest/gtest.h>

#include "app/frame/views/DigButton.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Finger.h"
#include "tests/app/works/LikeScreens.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace WorkLikesTests {

namespace {

using Reply = LoopbackServer::Reply;
using LikeScreens::Shown;

using WorkLikesTest = LikeScreensTest;

enum class Answer { Taken, Refused, RefusedSilently, Failed, AlreadySo };

TEST_F(WorkLikesTest, ALikeStaysOnlyWhileTheServerHoldsIt) {
  const struct {
    const char* name;
    bool like;
    Answer answer;
    const char* toast;
  } answers[] = {
      {"like taken", true, Answer::Taken, nullptr},
      {"like refused", true, Answer::Refused, "点赞失败，请稍后再试"},
      {"like refused without a reason", true, Answer::RefusedSilently, "点赞失败"},
      {"like failed", true, Answer::Failed, "网络连接失败!"},
      {"already liked", true, Answer::AlreadySo, "已赞过"},
      {"unlike taken", false, Answer::Taken, nullptr},
      {"unlike refused", false, Answer::Refused, "点赞失败，请稍后再试"},
      {"unlike refused without a reason", false, Answer::RefusedSilently, "取消点赞失败"},
      {"unlike failed", false, Answer::Failed, "网络连接失败!"},
      {"already not liked", false, Answer::AlreadySo, "未赞过"},
  };
  for (const auto& s : LikeScreens::all()) {
    for (const auto& a : answers) {
      SCOPED_TRACE(std::string(s.name) + ": " + a.name);
      resetServer();
      s.open(*this, !a.like);
      const Shown before = s.shown(*this);
      ASSERT_EQ(before.button, !a.like);
      ASSERT_EQ(before.liked, !a.like);
      ASSERT_TRUE(before.enabled);

      const char* act = a.like ? "add_digg" : "del_digg";
      const Reply reply = a.answer == Answer::Taken             ? ok(Value::object())
                          : a.answer == Answer::Failed          ? Reply::status(500)
                          : a.answer == Answer::RefusedSilently ? Reply::json({{"status", 0}, {"error_info", nullptr}})
                                                                : refusal(a.toast);
      server.reply("SjSqu", act, reply.heldUntil("answer"));
      const auto button = s.button(*this);
      ASSERT_TRUE(button);
      ASSERT_TRUE(Finger::tap(button)) << Finger::lastError();
      RunLoopTesting::advance(1);
      const Shown tapped = s.shown(*this);
      EXPECT_EQ(tapped.button, a.like) << "shown at once";
      EXPECT_EQ(tapped.liked, a.like);
      EXPECT_NE(tapped.count, before.count);
      EXPECT_NE(tapped.likers, before.likers);
      EXPECT_FALSE(tapped.enabled) << "the button waits for the answer";

      server.release("answer");
      waitForReplies();
      RunLoopTesting::advance(1);
      ASSERT_EQ(server.requests("SjSqu", act).size(), 1u);
      EXPECT_EQ(server.requests("SjSqu", act)[0].field("feed_id"), "f1");
      const bool stays = a.answer == Answer::Taken || a.answer == Answer::AlreadySo;
      Shown expected = stays ? tapped : before;
      expected.enabled = true;
      EXPECT_EQ(s.shown(*this), expected);
      EXPECT_EQ(toastTexts(window), a.toast ? std::vector<std::string>{a.toast} : std::vector<std::string>{});
      leave();
    }
  }
}

// The fault this guards: two quick taps on a liked work, both refused, each
// rolled back to what its own tap saw, left the work unliked with one like
// fewer while the server still held the like. Now the second tap asks
// nothing, whichever button of the work it reaches, and the work ends as the
// server holds it.
TEST_F(WorkLikesTest, TwoQuickTapsSendOneCallAndEndAsTheServerHoldsTheWork) {
  for (const auto& s : LikeScreens::all()) {
    SCOPED_TRACE(s.name);
    resetServer();
    s.open(*this, true);
    const Shown before = s.shown(*this);
    server.reply("SjSqu", "del_digg", refusal("点赞失败，请稍后再试").heldUntil("first"));
    server.reply("SjSqu", "add_digg", refusal("点赞失败，请稍后再试").heldUntil("second"));
    ASSERT_TRUE(Finger::tap(s.button(*this))) << Finger::lastError();
    ASSERT_TRUE(server.waitForRequests("SjSqu", "del_digg", 1));
    RunLoopTesting::advance(1);
    // A finger on the button again: it takes no tap while the call is out.
    (void)Finger::tap(s.button(*this));
    RunLoopTesting::advance(1);
    EXPECT_FALSE(s.shown(*this).liked) << "the first tap's like shows";

    server.release("first");
    server.release("second");
    waitForReplies();
    RunLoopTesting::advance(1);
    EXPECT_EQ(server.requests("SjSqu", "del_digg").size(), 1u);
    EXPECT_EQ(server.requests("SjSqu", "add_digg").size(), 0u) << "the second tap asked nothing";
    EXPECT_EQ(s.shown(*this), before) << "liked, with its count, as the server holds it";
    EXPECT_EQ(toastTexts(window), std::vector<std::string>{"点赞失败，请稍后再试"});
    leave();
  }
}

}  // namespace

}  // namespace WorkLikesTests
