// Which answered reads settle a like, a follow, a join or a review whose
// ending is unknown, and what they tell every screen: a read that states the
// signed-in user's relation to the item (the item's own read, or a list
// whose entry for it states it) settles it either way, held or failed for
// certain; a read that cannot tell (about another item, a page that does
// not list it, a refusal, a reply that leaves the state out) keeps it.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/base/server/ActivityChange.h"
#include "app/base/server/ItemState.h"
#include "app/base/server/LikeChange.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/server/ServerCall.h"
#include "app/base/server/WritesInFlight.h"
#include "app/base/storage/SignedInAccount.h"
#include "tests/app/frame/FrameTestSupport.h"

namespace {

using Reply = LoopbackServer::Reply;

class UnknownStatesTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    signIn();
  }

  // Posts the read as any screen does (with the signed-in account's token),
  // with `reply` as the server's answer.
  void read(const std::string& mod, const std::string& act, Value form, const Reply& reply) {
    server.reply(mod, act, reply);
    SignedInAccount::addToken(form);
    ServerCall::post(mod, act, form, IndicatorUse::Untouched, nullptr, nullptr);
    waitForReplies();
  }

  static const char* broadcastOf(const std::string& kind) {
    if (kind == "like") return Likes::kLikeChangedNotification;
    if (kind == "follow") return PublicMethod::kFollowingChangedNotification;
    if (kind == "join") return ActivityChange::kActivityChangedNotification;
    return ActivityChange::kParticipantChangedNotification;
  }
  // What the broadcasts of the item's kind posted after the first `before`
  // told, in a few words (the last one); "" when none.
  std::string told(const std::string& kind, std::size_t before) {
    const auto notes = posted(broadcastOf(kind));
    if (notes.size() <= before) return "";
    const NSNotification& note = notes.back();
    if (kind == "like") {
      const auto change = Likes::LikeChange::fromNotification(note);
      return std::string(change.liked ? "liked " : "not liked ") + change.count.value_or("-");
    }
    if (kind == "follow") {
      return std::string(note.object.value("follow", false) ? "followed" : "not followed") +
             (note.object.value("taken", false) ? ", taken" : "");
    }
    if (kind == "join") {
      const auto activity = ActivityChange::activityOf(note);
      return activity ? "relation " + std::to_string(activity->self_activityRelationship) : "(no activity)";
    }
    return "status " + std::to_string(note.object.value("status", 9));
  }
};

Reply ok(const Value& data) { return Reply::json({{"status", 1}, {"info", ""}, {"data", data}}); }
Reply refused() { return Reply::json({{"status", 0}, {"error_info", "系统繁忙"}}); }

Value detail(const std::string& groupId, std::optional<int> liked, int count) {
  Value counts = {{"digg_count", std::to_string(count)}, {"comment_count", "0"}};
  if (liked) counts["is_digged"] = *liked;
  return {{"group_id", groupId}, {"group_data", counts}};
}
Value feedEntry(const std::string& feedId, const std::string& groupId, const std::string& table, int liked,
                const std::string& publisher, std::optional<std::string> followed) {
  Value user = {{"user_id", publisher}, {"user_name", "作者"}};
  if (followed) user["is_followed"] = *followed;
  return {{"feed_id", feedId},
          {"group_id", groupId},
          {"app_row_id", groupId},
          {"app_row_table", table},
          {"userInfo", user},
          {"feed_data_count", {{"is_digged", std::to_string(liked)}, {"digg_count", "7"}}}};
}
Value feed(std::vector<Value> entries) {
  Value list = Value::array();
  for (auto& entry : entries) list.push_back(std::move(entry));
  return {{"feedList", list}, {"total_page", 1}};
}
Value activity(const std::string& id, std::optional<int> relation) {
  Value record = {{"activity_id", id}, {"title", "城市夜色"}, {"is_check", 1}};
  if (relation) record["loginAndActRelation"] = *relation;
  return record;
}
Value participants(const std::string& userId, int status) {
  return {{"user_list", Value::array({{{"userStatus", status}, {"userInfo", {{"user_id", userId}}}}})},
          {"total_page", 1}};
}

TEST_F(UnknownStatesTest, AReadThatStatesTheItemSettlesItAndOneThatCannotTellKeepsIt) {
  const std::string like = WritesInFlight::like("f5");
  const std::string follow = WritesInFlight::follow("4");
  const std::string join = WritesInFlight::join("1");
  const std::string review = WritesInFlight::review("3", "3");
  const Value likeFacts = {{"feed_id", "f5"}, {"group_id", "5"}, {"activity_work", false}, {"liked", true}};
  const Value followFacts = {{"user_id", "4"}, {"follow", true}};
  const Value joinFacts = {{"activity_id", "1"}};
  const Value reviewFacts = {{"activity_id", "3"}, {"user_id", "3"}, {"status", 1}};
  const struct {
    const char* name;
    const std::string& item;
    const Value& facts;
    const char* mod;
    const char* act;
    Value form;
    Reply reply;
    // What every screen is told ("" when the read keeps it).
    const char* told;
  } cases[] = {
      // A work's like: its detail, a feed page that lists it.
      {"the work's detail, liked", like, likeFacts, "SjSqu", "detail", {{"group_id", "5"}}, ok(detail("5", 1, 4)),
       "liked 4"},
      {"the work's detail, not liked: failed for certain", like, likeFacts, "SjSqu", "detail", {{"group_id", "5"}},
       ok(detail("5", 0, 3)), "not liked 3"},
      {"another work's detail", like, likeFacts, "SjSqu", "detail", {{"group_id", "6"}}, ok(detail("6", 1, 4)), ""},
      {"a detail that answers about another work", like, likeFacts, "SjSqu", "detail", {{"group_id", "5"}},
       ok(detail("6", 1, 4)), ""},
      {"a detail without is_digged", like, likeFacts, "SjSqu", "detail", {{"group_id", "5"}},
       ok(detail("5", std::nullopt, 4)), ""},
      {"the activity detail of a square work's group id", like, likeFacts, "SjActivity", "actGroupDetails",
       {{"group_id", "5"}}, ok(detail("5", 1, 4)), ""},
      {"a refused detail", like, likeFacts, "SjSqu", "detail", {{"group_id", "5"}}, refused(), ""},
      {"a feed page that lists it", like, likeFacts, "SjIndex", "index", {{"page", "2"}},
       ok(feed({feedEntry("f9", "9", "squgrouppic", 0, "2", "0"), feedEntry("f5", "5", "squgrouppic", 1, "2", "0")})),
       "liked 7"},
      {"an activity's works that list it", like, likeFacts, "SjActivity", "actWorks", {{"actId", "1"}},
       ok(feed({feedEntry("f5", "5", "squgrouppic", 0, "2", "0")})), "not liked 7"},
      {"a feed page that does not list it", like, likeFacts, "SjIndex", "index", {{"page", "1"}},
       ok(feed({feedEntry("f9", "9", "squgrouppic", 1, "2", "0")})), ""},
      // A person's follow: their profile, a feed page with their work.
      {"their profile, followed", follow, followFacts, "SjUserCenter", "user_profile", {{"user_id", "4"}},
       ok({{"user_id", "4"}, {"is_followed", "1"}}), "followed, taken"},
      {"their profile, not followed: failed for certain", follow, followFacts, "SjUserCenter", "user_profile",
       {{"user_id", "4"}}, ok({{"user_id", "4"}, {"is_followed", "0"}}), "not followed"},
      {"another person's profile", follow, followFacts, "SjUserCenter", "user_profile", {{"user_id", "5"}},
       ok({{"user_id", "5"}, {"is_followed", "1"}}), ""},
      {"a feed page with their work", follow, followFacts, "SjIndex", "index", {{"page", "1"}},
       ok(feed({feedEntry("f8", "8", "squgrouppic", 0, "4", "1")})), "followed, taken"},
      {"a feed page whose entry leaves the follow out", follow, followFacts, "SjIndex", "index", {{"page", "1"}},
       ok(feed({feedEntry("f8", "8", "squgrouppic", 0, "4", std::nullopt)})), ""},
      // An activity's join: its record, an activity list.
      {"the activity, waiting for review", join, joinFacts, "SjActivity", "actInfo", {{"actId", "1"}},
       ok(activity("1", 0)), "relation 0"},
      {"the activity, not joined: failed for certain", join, joinFacts, "SjActivity", "actInfo", {{"actId", "1"}},
       ok(activity("1", -2)), "relation -2"},
      {"another activity", join, joinFacts, "SjActivity", "actInfo", {{"actId", "2"}}, ok(activity("2", 0)), ""},
      {"the activity without its relation", join, joinFacts, "SjActivity", "actInfo", {{"actId", "1"}},
       ok(activity("1", std::nullopt)), ""},
      {"an activity list that lists it", join, joinFacts, "SjActivity", "index", {{"page", "1"}},
       ok({{"act_list", Value::array({activity("4", -2), activity("1", 1)})}, {"total_page", 1}}), "relation 1"},
      {"an activity list that does not", join, joinFacts, "SjActivity", "oldIndex", {{"page", "1"}},
       ok({{"act_list", Value::array({activity("4", -2)})}, {"total_page", 1}}), ""},
      // A participant's review: the activity's participants.
      {"the participants, passed", review, reviewFacts, "SjActivity", "addActZavofan", {{"actId", "3"}},
       ok(participants("3", 1)), "status 1"},
      {"the participants, rejected: failed for certain", review, reviewFacts, "SjActivity", "addActZavofan",
       {{"actId", "3"}}, ok(participants("3", -1)), "status -1"},
      {"a page that lists another participant", review, reviewFacts, "SjActivity", "addActZavofan", {{"actId", "3"}},
       ok(participants("6", 1)), ""},
      {"another activity's participants", review, reviewFacts, "SjActivity", "addActZavofan", {{"actId", "4"}},
       ok(participants("3", 1)), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string kind = WritesInFlight::kindOf(c.item);
    const std::size_t before = posted(broadcastOf(kind)).size();
    WritesInFlight::keepUnknown(c.item, c.facts);
    read(c.mod, c.act, c.form, c.reply);
    const bool settles = *c.told != '\0';
    EXPECT_EQ(WritesInFlight::unknownWrite(c.item).has_value(), !settles);
    EXPECT_EQ(told(kind, before), c.told);
    WritesInFlight::settleUnknown(c.item);
  }
}

// A read made for no account (with no one signed in, so without a token)
// states nobody's like or follow, though its answer comes once the account
// has signed in again: it settles nothing of the account's.
TEST_F(UnknownStatesTest, AReadMadeForNoAccountSettlesNothing) {
  const std::string item = WritesInFlight::like("f5");
  WritesInFlight::keepUnknown(item, {{"feed_id", "f5"}, {"group_id", "5"}, {"activity_work", false}, {"liked", true}});
  const std::size_t before = posted(Likes::kLikeChangedNotification).size();
  SignedInAccount::signOut();
  server.reply("SjSqu", "detail", ok(detail("5", 0, 3)).heldUntil("answer"));
  bool answered = false;
  ServerCall::post("SjSqu", "detail", {{"group_id", "5"}}, IndicatorUse::Untouched,
                   [&answered](const ReplyEnvelope&) { answered = true; }, nullptr);
  signIn();
  ASSERT_TRUE(WritesInFlight::unknownWrite(item)) << "the account's own, found again";
  server.release("answer");
  ASSERT_TRUE(RunLoopTesting::waitUntil([&answered] { return answered; }, kPatienceSeconds));
  waitForReplies();
  EXPECT_TRUE(WritesInFlight::unknownWrite(item)) << "kept";
  EXPECT_EQ(posted(Likes::kLikeChangedNotification).size(), before) << "nothing told";
  WritesInFlight::settleUnknown(item);
}

// A like of a work the server says is gone (its own detail refused as such)
// has nothing left to tell: it is let go, with nothing told, and no screen's
// appearance reads it again; the other table's work of that id says nothing.
TEST_F(UnknownStatesTest, ALikeOfAWorkThatIsGoneIsLetGo) {
  const Reply gone = Reply::json({{"status", 0}, {"error_info", "作品不存在"}});
  const std::string item = WritesInFlight::like("f5");
  const struct {
    const char* name;
    const char* mod;
    const char* act;
    bool settled;
  } cases[] = {
      {"its own detail says it is gone", "SjSqu", "detail", true},
      {"the activity's work of that id is gone", "SjActivity", "actGroupDetails", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = posted(Likes::kLikeChangedNotification).size();
    WritesInFlight::keepUnknown(item, {{"feed_id", "f5"}, {"group_id", "5"}, {"activity_work", false}, {"liked", true}});
    read(c.mod, c.act, {{"group_id", "5"}}, gone);
    EXPECT_EQ(WritesInFlight::unknownWrite(item).has_value(), !c.settled);
    EXPECT_EQ(posted(Likes::kLikeChangedNotification).size(), before) << "nothing to tell";
    WritesInFlight::settleUnknown(item);
  }
}

// A work's deletion names the work by its group id in its own table (a
// square work's, or one inside an activity): a read of the same id in the
// other table is another work, and tells nothing of this one; neither does a
// feed entry filed in the other table.
TEST_F(UnknownStatesTest, AWorksDeletionIsToldOnlyByReadsOfItsOwnTable) {
  const Reply gone = Reply::json({{"status", 0}, {"error_info", "作品不存在"}});
  const Value work = {{"group_id", "5"}, {"group_data", {{"digg_count", "1"}}}};
  const auto feedWith = [](const std::string& table) {
    return ok({{"feedList", Value::array({{{"feed_id", "f5"},
                                           {"app_row_id", "5"},
                                           {"app_row_table", table},
                                           {"source", {{"id", "5"}}}}})},
               {"total_page", 1}});
  };
  const struct {
    const char* name;
    bool activityWork;
    const char* mod;
    const char* act;
    Reply reply;
    // Settled, and whether every screen was told the work is gone.
    bool settled;
    bool gone;
  } cases[] = {
      {"an activity work: its own detail says it is gone", true, "SjActivity", "actGroupDetails", gone, true, true},
      {"an activity work: its own detail answers", true, "SjActivity", "actGroupDetails", ok(work), true, false},
      {"an activity work: the square's work of that id is gone", true, "SjSqu", "detail", gone, false, false},
      {"an activity work: the square's work of that id answers", true, "SjSqu", "detail", ok(work), false, false},
      {"an activity work: a feed lists it in its table", true, "SjIndex", "index", feedWith("activitygrouppic"), true,
       false},
      {"an activity work: a feed lists the square's work of that id", true, "SjIndex", "index",
       feedWith("squgrouppic"), false, false},
      {"a square work: its own detail says it is gone", false, "SjSqu", "detail", gone, true, true},
      {"a square work: the activity's work of that id is gone", false, "SjActivity", "actGroupDetails", gone, false,
       false},
      {"a square work: a feed lists the activity's work of that id", false, "SjIndex", "index",
       feedWith("activitygrouppic"), false, false},
  };
  const std::string item = WritesInFlight::deletion("5");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = posted(PublicMethod::kWorkDeletedNotification).size();
    WritesInFlight::keepUnknown(item, ItemState::workDeletionFacts("5", c.activityWork));
    read(c.mod, c.act, {{"group_id", "5"}, {"page", "1"}}, c.reply);
    EXPECT_EQ(WritesInFlight::unknownWrite(item).has_value(), !c.settled);
    EXPECT_EQ(posted(PublicMethod::kWorkDeletedNotification).size(), before + (c.gone ? 1 : 0));
    WritesInFlight::settleUnknown(item);
  }
}

TEST_F(UnknownStatesTest, OneProfileReadThatHoldsTwoEditsTellsTheScreensOnce) {
  const auto name = ItemState::ProfileEdit::name("夜行者");
  const auto intro = ItemState::ProfileEdit::intro("夜里也拍");
  WritesInFlight::keepUnknown(name.item(), name.facts());
  WritesInFlight::keepUnknown(intro.item(), intro.facts());
  const std::size_t before = posted(PublicMethod::kProfileChangedNotification).size();
  const Value profile = {{"user_id", "1"}, {"user_name", "夜行者"}, {"descr", "夜里也拍"}, {"user_avatar", ""}};
  read("SjUserCenter", "user_profile", {{"user_id", "1"}}, ok(profile));
  EXPECT_TRUE(WritesInFlight::unknownWrites().empty());
  EXPECT_EQ(posted(PublicMethod::kProfileChangedNotification).size(), before + 1);

  // The next read that holds an edit tells them again.
  WritesInFlight::keepUnknown(intro.item(), intro.facts());
  read("SjUserCenter", "user_profile", {{"user_id", "1"}}, ok(profile));
  EXPECT_EQ(posted(PublicMethod::kProfileChangedNotification).size(), before + 2);
}

}  // namespace
