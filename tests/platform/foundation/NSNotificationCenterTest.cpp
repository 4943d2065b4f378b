/*
 * Checks how the notification center matches posts to observers, and in what order it delivers
 * them: by name, where an empty name catches every post; by sender identity; and in registration
 * order. An observer is passed as a shared pointer, and one whose last owner is gone is skipped.
 * Removal is by raw pointer, optionally limited to one name. Each test records deliveries as
 * who:name strings in calls, and delivery is expected synchronously on the posting thread. A
 * recording switch captures posts for later inspection.
 */
#include "platform/foundation/NSNotificationCenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Observer {
  std::string name;
};

class NotificationCenterTest : public ::testing::Test {
 protected:
  std::shared_ptr<Observer> make(const std::string& name) { return std::make_shared<Observer>(Observer{name}); }
  NSNotificationCenter::Block log(const std::string& who) {
    // The block captures this, so it is only valid while the fixture lives, which holds for every
    // test here.
    return [this, who](const NSNotification& n) { calls.push_back(who + ":" + n.name); };
  }
  NSNotificationCenter center;
  std::vector<std::string> calls;
};

TEST_F(NotificationCenterTest, DeliversInRegistrationOrderByName) {
  const auto a = make("a");
  const auto b = make("b");
  const auto all = make("all");
  // The empty name registers all for every notification, so it receives both UploadFinish and
  // other.
  center.addObserver(b, "UploadFinish", log("b"));
  center.addObserver(all, "", log("all"));
  center.addObserver(a, "UploadFinish", log("a"));
  center.addObserver(a, "UploadFinish", log("a2"));  // twice is delivered twice
  // gotosquar is never posted, so this registration must not fire.
  center.addObserver(a, "gotosquar", log("a"));
  center.postNotificationName("UploadFinish", Value{{"new_at", 1}});
  center.postNotificationName("other");
  // The order follows registration, not observer: b, all, then a's two blocks.
  EXPECT_EQ(calls, (std::vector<std::string>{"b:UploadFinish", "all:UploadFinish", "a:UploadFinish",
                                             "a2:UploadFinish", "all:other"}));
}

TEST_F(NotificationCenterTest, PayloadReachesTheObserver) {
  const auto a = make("a");
  Value seenObject;
  Value seenInfo;
  center.addObserver(a, "NEW_NOTIFICATION", [&](const NSNotification& n) {
    seenObject = n.object;
    seenInfo = n.userInfo;
  });
  center.postNotificationName("NEW_NOTIFICATION", Value{{"new_digg", "3"}}, Value{{"k", true}});
  EXPECT_EQ(seenObject["new_digg"], "3");
  EXPECT_EQ(seenInfo["k"], true);
}

TEST_F(NotificationCenterTest, RemovalDuringDelivery) {
  const auto self = make("self");
  const auto other = make("other");
  const auto last = make("last");
  center.addObserver(self, "n", [&](const NSNotification&) {
    calls.push_back("self");
    // Removing self and other here takes effect within the same post, so other, although still
    // pending, is not called.
    center.removeObserver(self.get());
    center.removeObserver(other.get(), "n");
    // Added during delivery: only later posts reach it.
    center.addObserver(last, "n", log("late"));
  });
  center.addObserver(other, "n", log("other"));
  center.addObserver(last, "n", log("last"));
  center.postNotificationName("n");
  // The late block registered during delivery is not called in that same post; last still is.
  EXPECT_EQ(calls, (std::vector<std::string>{"self", "last:n"}));
  calls.clear();
  center.postNotificationName("n");
  // On the next post self and other stay removed, and the late block now runs after last.
  EXPECT_EQ(calls, (std::vector<std::string>{"last:n", "late:n"}));
}

TEST_F(NotificationCenterTest, RemoveByNameKeepsOtherNames) {
  const auto a = make("a");
  center.addObserver(a, "x", log("a"));
  center.addObserver(a, "y", log("a"));
  center.removeObserver(a.get(), "x");
  center.postNotificationName("x");
  center.postNotificationName("y");
  EXPECT_EQ(calls, (std::vector<std::string>{"a:y"}));
}

TEST_F(NotificationCenterTest, AnObserverThatIsGoneIsSkipped) {
  auto gone = make("gone");
  const auto stays = make("stays");
  center.addObserver(gone, "n", log("gone"));
  center.addObserver(stays, "n", log("stays"));
  // Dropping the only owner makes the observer gone; the center must skip it and must not have
  // kept it alive.
  gone.reset();
  center.postNotificationName("n");
  EXPECT_EQ(calls, (std::vector<std::string>{"stays:n"}));
}

TEST_F(NotificationCenterTest, SenderFilterMatchesByIdentity) {
  const auto observer = make("o");
  const auto field = std::make_shared<std::string>("text field");
  const auto otherField = std::make_shared<std::string>("text field");  // equal, not identical
  // This block fires only for posts whose sender is this very object.
  center.addObserver(observer, "UITextFieldTextDidChangeNotification", log("filtered"), field.get());
  center.addObserver(observer, "UITextFieldTextDidChangeNotification", log("any"));
  // otherField holds equal text but is another object, so only the unfiltered block fires.
  center.postNotificationName("UITextFieldTextDidChangeNotification", nullptr, nullptr, otherField);
  center.postNotificationName("UITextFieldTextDidChangeNotification", nullptr, nullptr, field);
  // The second post reaches both blocks, and the filtered one comes first because it was
  // registered first.
  EXPECT_EQ(calls, (std::vector<std::string>{"any:UITextFieldTextDidChangeNotification",
                                             "filtered:UITextFieldTextDidChangeNotification",
                                             "any:UITextFieldTextDidChangeNotification"}));
}

TEST_F(NotificationCenterTest, DeliveredOnThePostingThread) {
  const auto a = make("a");
  std::thread::id deliveredOn;
  center.addObserver(a, "ZavoUploadDidStartNotification",
                     [&](const NSNotification&) { deliveredOn = std::this_thread::get_id(); });
  std::thread::id poster;
  std::thread([&] {
    poster = std::this_thread::get_id();
    center.postNotificationName("ZavoUploadDidStartNotification");
  }).join();
  EXPECT_EQ(deliveredOn, poster);
}

TEST_F(NotificationCenterTest, RecordingForTests) {
  // Posts before recording is turned on are not recorded.
  center.postNotificationName("before");
  center.setRecording(true);
  center.postNotificationName("DELETESUCCEED", "42");
  center.postNotificationName("changesucceed");
  const auto recorded = center.takeRecorded();
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(recorded[0].name, "DELETESUCCEED");
  EXPECT_EQ(recorded[0].object, "42");
  EXPECT_EQ(recorded[1].name, "changesucceed");
  // takeRecorded drains the record, so a second call is empty.
  EXPECT_TRUE(center.takeRecorded().empty());
}

}  // namespace
