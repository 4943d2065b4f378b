// The unread poll under the manual clock: a poll at once and every 10 s, none
// while one is in flight, counters stored before they are broadcast, nothing
// kept from a refusal, stop ends it, no token sends nothing.

#include <gtest/gtest.h>

#include "app/base/storage/CoreDataManager.h"
#include "app/base/storage/EncryptedPreferences.h"
#include "app/messages/ZavoNotificationCenter.h"
#include "platform/foundation/Log.h"
#include "platform/store/NSManagedObject.h"
#include "tests/app/frame/FrameTestSupport.h"

namespace {

using Reply = LoopbackServer::Reply;

// Counter values mix text ("5") and numbers (2): the broadcast passes them on as they are, while
// the store reads back text, so new_followed 2 is stored as "2".
const Value kCounters = {{"new_notify", "5"}, {"new_followed", 2}, {"new_comment", "1"},
                         {"new_at", "1"},     {"new_digg", "1"},   {"new_message", "0"}};

// Puts any data value into a status-1 envelope, so the shape of the data can be varied on its own,
// as the list, null and empty-text cases below do.
Reply counters(const Value& data) { return Reply::json({{"status", 1}, {"data", data}}); }

class ZavoNotificationCenterTest : public FrameTest {
 protected:
  // Every test starts signed in, so a token is stored and a poll can be sent.
  void SetUp() override {
    FrameTest::SetUp();
    signIn();
  }
  // Counts every poll the server has seen since the test began, so each expectation is a running
  // total.
  std::size_t polls() const { return server.requests("SjUserCenter", "get_new_notify").size(); }
  // Lets `seconds` pass and every answer come back.
  static void pass(double seconds) {
    // The clock moves first so any timer that falls due sends its poll; only then does the wait
    // let that poll's reply arrive.
    RunLoopTesting::advance(seconds);
    waitForReplies();
  }
  // Reads one attribute of the stored counters; empty when nothing has been stored yet, so a
  // comparison fails instead of dereferencing a missing entity. Each reply key lands under a
  // fresh_ name: new_notify becomes fresh_notify.
  static std::optional<std::string> stored(const char* attribute) {
    auto entity = CoreDataManager::getNewNotificationEntity();
    if (!entity) return std::nullopt;
    return entity->valueForKey(attribute);
  }
};

// Both start calls must come before any reply is taken: the second one adds no request, so exactly
// one poll is counted however often the poller is started.
TEST_F(ZavoNotificationCenterTest, PollsAtOnceThenEveryTenSecondsUntilStopped) {
  server.replyByDefault("SjUserCenter", "get_new_notify", counters(kCounters));
  ZavoNotificationCenter::startPostNotification();
  ZavoNotificationCenter::startPostNotification();  // harmless while running
  waitForReplies();
  EXPECT_EQ(polls(), 1u) << "one immediate poll, however often started";
  // The poll's form holds the signed-in token and no other field.
  EXPECT_EQ(server.requests("SjUserCenter", "get_new_notify").at(0).form(), Value({{"access_token", "token-abc"}}));

  // At 9.9 s nothing is due yet; the extra 0.1 s brings the clock to exactly 10 s after the first
  // poll, which brings the second, and 10 s more brings the third.
  pass(9.9);
  EXPECT_EQ(polls(), 1u);
  pass(0.1);
  EXPECT_EQ(polls(), 2u);
  pass(10);
  EXPECT_EQ(polls(), 3u);

  // Stopping twice must be harmless. After 30 s no poll is added, and the shared poller is gone.
  ZavoNotificationCenter::stopPostNotification();
  ZavoNotificationCenter::stopPostNotification();  // harmless while stopped
  pass(30);
  EXPECT_EQ(polls(), 3u);
  EXPECT_FALSE(ZavoNotificationCenter::sharedCenter());
}

// A single scripted reply, unlike the default reply above.
TEST_F(ZavoNotificationCenterTest, StoresTheCountersThenBroadcastsThem) {
  server.reply("SjUserCenter", "get_new_notify", counters(kCounters));
  std::optional<std::string> storedWhenHeard;
  auto observer = std::make_shared<int>();
  // The observer reads the store at the moment the broadcast arrives, so it sees "5" only if the
  // counters were written before the notification went out.
  NSNotificationCenter::defaultCenter().addObserver(observer, NEW_NOTIFICATION, [&](const NSNotification&) {
    storedWhenHeard = stored("fresh_notify");
  });
  ZavoNotificationCenter::startPostNotification();
  waitForReplies();

  const auto notes = posted(NEW_NOTIFICATION);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].object, kCounters) << "the reply's data, passed on unchanged";
  EXPECT_EQ(storedWhenHeard, "5") << "observers find the new counters in the store";
  EXPECT_EQ(stored("fresh_followed"), "2");
  EXPECT_EQ(stored("fresh_message"), "0");
}

TEST_F(ZavoNotificationCenterTest, RepliesWithoutCountersChangeNothing) {
  const struct {
    const char* name;
    Reply reply;
  } cases[] = {
      {"refusal", Reply::json({{"status", 0}, {"error_info", "请先登录"}})},
      {"data is a list", counters(Value::array({1, 2}))},
      {"data is null", counters(nullptr)},
      {"data is empty text", counters("")},
      {"transport failure", Reply::status(500)},
  };
  // A good first poll leaves counters in the store ("5"), which every failing case below must
  // leave untouched.
  server.reply("SjUserCenter", "get_new_notify", counters(kCounters));
  ZavoNotificationCenter::startPostNotification();
  waitForReplies();
  ASSERT_EQ(posted(NEW_NOTIFICATION).size(), 1u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case scripts the next reply and lets one 10 s tick pass. The broadcast count stays at 1
    // and the stored value at "5".
    server.reply("SjUserCenter", "get_new_notify", c.reply);
    pass(10);
    EXPECT_EQ(posted(NEW_NOTIFICATION).size(), 1u);
    EXPECT_EQ(stored("fresh_notify"), "5") << "the last counters stay";
  }
  // After five failures in a row, a good reply still reaches the store and the broadcast.
  server.reply("SjUserCenter", "get_new_notify", counters({{"new_notify", "0"}, {"new_followed", "0"}}));
  pass(10);
  EXPECT_EQ(posted(NEW_NOTIFICATION).size(), 2u) << "a failed poll never blocks the next";
  EXPECT_EQ(stored("fresh_notify"), "0");
}

TEST_F(ZavoNotificationCenterTest, ASlowReplyHoldsBackTheTicksButIsStillHeardAfterAStop) {
  // The reply is held until "slow" is released, so the first poll stays in flight.
  server.reply("SjUserCenter", "get_new_notify", counters(kCounters).heldUntil("slow"));
  ZavoNotificationCenter::startPostNotification();
  // Waiting for the request itself ensures the first poll is out before the clock moves 25 s,
  // which without the hold would give two more ticks.
  ASSERT_TRUE(server.waitForRequests("SjUserCenter", "get_new_notify", 1));
  RunLoopTesting::advance(25);
  EXPECT_EQ(polls(), 1u) << "no poll while one is in flight";
  EXPECT_TRUE(ZavoNotificationCenter::sharedCenter()->isExecuting());

  // The stop comes before the release, so the late reply arrives at a poller that has already been
  // stopped.
  ZavoNotificationCenter::stopPostNotification();
  server.release("slow");
  waitForReplies();
  EXPECT_EQ(posted(NEW_NOTIFICATION).size(), 1u) << "the late reply is still stored and broadcast";
  EXPECT_EQ(stored("fresh_notify"), "5");

  // A fresh start polls at once with a fresh poller.
  server.reply("SjUserCenter", "get_new_notify", counters({{"new_notify", "7"}}));
  // polls() reaches 2, not 3: the new start polls once at once, and no tick from the stopped
  // poller remains.
  ZavoNotificationCenter::startPostNotification();
  waitForReplies();
  EXPECT_EQ(polls(), 2u);
  EXPECT_EQ(stored("fresh_notify"), "7");
}

TEST_F(ZavoNotificationCenterTest, WithoutATokenNothingIsSent) {
  // Without a stored token, 20 s of ticks send nothing. The shared poller still exists, since
  // sharedCenter() is dereferenced, but it is not executing.
  EncryptedPreferences::removeEncryptedValueForKey("access_token");
  ZavoNotificationCenter::startPostNotification();
  pass(20);
  EXPECT_EQ(polls(), 0u);
  EXPECT_FALSE(ZavoNotificationCenter::sharedCenter()->isExecuting());

  // The token arrives later, while the timer keeps running, and the next tick within 10 s sends
  // it.
  signIn("token-late");
  server.reply("SjUserCenter", "get_new_notify", counters(kCounters));
  pass(10);
  ASSERT_EQ(polls(), 1u) << "the running timer picks the token up";
  EXPECT_EQ(server.requests("SjUserCenter", "get_new_notify").at(0).field("access_token"), "token-late");
}

TEST_F(ZavoNotificationCenterTest, LogsKeepTheTokenMasked) {
  // Captures every log line written while the poll runs and its reply is handled. No line may
  // contain the raw token.
  Log::setCapturing(true);
  server.reply("SjUserCenter", "get_new_notify", counters(kCounters));
  ZavoNotificationCenter::startPostNotification();
  waitForReplies();
  for (const auto& line : Log::takeCaptured()) EXPECT_EQ(line.find("token-abc"), std::string::npos) << line;
  Log::setCapturing(false);
}

}  // namespace
