// Which answered reads settle a like, a follow, a join, a review, a deletion
// or a profile edit whose ending is unknown, and what they tell every
// screen: a read that states the signed-in user's relation to the item (the
// item's own read, or a list whose entry for it states it) settles it either
// way, held or failed for certain; a read that cannot tell (about another
// item, a page that does not list it, a refusal, a reply that leaves the
// state out, a read that was out before the write) keeps it; the item's own
// read refused as gone lets it go, whenever that read went.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/base/model/ReadingRules.h"
#include "app/base/server/ActivityChange.h"
#include "app/base/server/ItemState.h"
#include "app/base/server/LikeChange.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/server/ServerCall.h"
#include "app/base/server/WritesInFlight.h"
#include "app/base/storage/SignedInAccount.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIViewController.h"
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

// A work's detail; without a group id when `groupId` is empty (a server may
// leave it out: the form names the work).
Value detail(const std::string& groupId, std::optional<int> liked, int count) {
  Value counts = {{"digg_count", std::to_string(count)}, {"comment_count", "0"}};
  if (liked) counts["is_digged"] = *liked;
  Value data = {{"group_data", counts}};
  if (!groupId.empty()) data["group_id"] = groupId;
  return data;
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
  const std::string like = WritesInFlight::like("f5", false);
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
      {"another work's detail that does not name its work", like, likeFacts, "SjSqu", "detail", {{"group_id", "6"}},
       ok(detail("", 1, 4)), ""},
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
      {"a feed page listing the activity's work of its group id", like, likeFacts, "SjIndex", "index", {{"page", "1"}},
       ok(feed({feedEntry("f9", "5", "activitygrouppic", 1, "2", "0")})), ""},
      {"a feed page listing the activity's work of its feed id", like, likeFacts, "SjIndex", "index", {{"page", "1"}},
       ok(feed({feedEntry("f5", "9", "activitygrouppic", 1, "2", "0")})), ""},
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
  const std::string item = WritesInFlight::like("f5", false);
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

// A write about an item the server says is gone (the item's own read refused
// with its noun: "作品不存在", "用户不存在", "活动不存在", "会话不存在"; a
// profile edit's item is the own profile) has nothing left to tell: it is let go, and no screen's appearance reads it
// again. A deletion so answered was done, which every screen is told. The
// same words about another item, or another refusal, keep it.
TEST_F(UnknownStatesTest, EveryKindLetsGoWhenItsItemIsGone) {
  const Value likeFacts = {{"feed_id", "f5"}, {"group_id", "5"}, {"activity_work", false}, {"liked", true}};
  const Value followFacts = {{"user_id", "4"}, {"follow", true}};
  const Value joinFacts = {{"activity_id", "1"}};
  const Value reviewFacts = {{"activity_id", "3"}, {"user_id", "3"}, {"status", 1}};
  const Value deletionFacts = ItemState::workDeletionFacts("5", false);
  const Value conversationFacts = ItemState::conversationDeletionFacts("7");
  const std::string like = WritesInFlight::like("f5", false);
  const std::string follow = WritesInFlight::follow("4");
  const std::string join = WritesInFlight::join("1");
  const std::string review = WritesInFlight::review("3", "3");
  const std::string deletion = WritesInFlight::deletion("5", false);
  const std::string conversation = WritesInFlight::conversationDeletion("7");
  const auto nameEdit = ItemState::ProfileEdit::name("夜行者");
  const Value nameFacts = nameEdit.facts();
  const std::string name = nameEdit.item();
  const struct {
    const char* name;
    const std::string& item;
    const Value& facts;
    const char* mod;
    const char* act;
    Value form;
    const char* refusal;
    bool letGo;
    // The broadcast every screen hears, when one is due ("" for none).
    const char* told;
  } cases[] = {
      {"a like: its work's detail", like, likeFacts, "SjSqu", "detail", {{"group_id", "5"}}, "作品不存在", true, ""},
      {"a like: the activity's work of that id", like, likeFacts, "SjActivity", "actGroupDetails", {{"group_id", "5"}},
       "作品不存在", false, ""},
      {"a follow: their profile", follow, followFacts, "SjUserCenter", "user_profile", {{"user_id", "4"}}, "用户不存在",
       true, ""},
      {"a follow: another person's profile", follow, followFacts, "SjUserCenter", "user_profile", {{"user_id", "5"}},
       "用户不存在", false, ""},
      {"a follow: their profile refused otherwise", follow, followFacts, "SjUserCenter", "user_profile",
       {{"user_id", "4"}}, "系统繁忙", false, ""},
      {"a join: the activity's record", join, joinFacts, "SjActivity", "actInfo", {{"actId", "1"}}, "活动不存在", true,
       ""},
      {"a join: another activity's record", join, joinFacts, "SjActivity", "actInfo", {{"actId", "2"}}, "活动不存在",
       false, ""},
      {"a join: the activity's record refused with another noun", join, joinFacts, "SjActivity", "actInfo",
       {{"actId", "1"}}, "用户不存在", false, ""},
      {"a review: the activity's participants", review, reviewFacts, "SjActivity", "addActZavofan", {{"actId", "3"}},
       "活动不存在", true, ""},
      {"a review: another activity's participants", review, reviewFacts, "SjActivity", "addActZavofan",
       {{"actId", "4"}}, "活动不存在", false, ""},
      {"a deletion: its work's detail", deletion, deletionFacts, "SjSqu", "detail", {{"group_id", "5"}}, "作品不存在",
       true, PublicMethod::kWorkDeletedNotification},
      {"a deletion: another work's detail", deletion, deletionFacts, "SjSqu", "detail", {{"group_id", "6"}},
       "作品不存在", false, ""},
      {"a conversation's deletion: its messages", conversation, conversationFacts, "SjUserCenter", "message_detail",
       {{"list_id", "7"}, {"page", "1"}}, "会话不存在", true, PublicMethod::kConversationDeletedNotification},
      {"a conversation's deletion: another conversation's messages", conversation, conversationFacts, "SjUserCenter",
       "message_detail", {{"list_id", "8"}, {"page", "1"}}, "会话不存在", false, ""},
      // The own profile is read with the token alone (as the edit's own read
      // again asks it) or by the own id.
      {"a profile edit: the own profile", name, nameFacts, "SjUserCenter", "user_profile", Value::object(),
       "用户不存在", true, ""},
      {"a profile edit: the own profile by id", name, nameFacts, "SjUserCenter", "user_profile", {{"user_id", "1"}},
       "用户不存在", true, ""},
      {"a profile edit: another person's profile", name, nameFacts, "SjUserCenter", "user_profile",
       {{"user_id", "2"}}, "用户不存在", false, ""},
      {"a profile edit: a profile by the name it set", name, nameFacts, "SjUserCenter", "user_profile",
       {{"user_name", "夜行者"}}, "用户不存在", false, ""},
      {"a profile edit: the own profile refused otherwise", name, nameFacts, "SjUserCenter", "user_profile",
       Value::object(), "系统繁忙", false, ""},
  };
  const char* const broadcasts[] = {Likes::kLikeChangedNotification, PublicMethod::kFollowingChangedNotification,
                                    ActivityChange::kActivityChangedNotification,
                                    ActivityChange::kParticipantChangedNotification,
                                    PublicMethod::kWorkDeletedNotification,
                                    PublicMethod::kConversationDeletedNotification,
                                    PublicMethod::kProfileChangedNotification};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::size_t> before;
    for (const char* name : broadcasts) before.push_back(posted(name).size());
    WritesInFlight::keepUnknown(c.item, c.facts);
    read(c.mod, c.act, c.form, Reply::json({{"status", 0}, {"error_info", c.refusal}}));
    EXPECT_EQ(WritesInFlight::unknownWrite(c.item).has_value(), !c.letGo);
    for (std::size_t i = 0; i < std::size(broadcasts); ++i) {
      const bool due = std::string(c.told) == broadcasts[i];
      EXPECT_EQ(posted(broadcasts[i]).size(), before[i] + (due ? 1 : 0)) << broadcasts[i];
    }
    if (std::string(c.told) == PublicMethod::kConversationDeletedNotification) {
      const auto told = posted(c.told);
      EXPECT_TRUE(!told.empty() && told.back().object == Value("7"))
          << "the conversation asked about is the one deleted";
    }
    WritesInFlight::settleUnknown(c.item);
  }
}

// Only a read posted after the write was kept may tell how it ended (one
// out before may have been answered before the server took the write); a
// read that says the item is gone tells whenever it went.
TEST_F(UnknownStatesTest, AReadOutBeforeTheWriteTellsNothingButThatTheItemIsGone) {
  const std::string item = WritesInFlight::like("f5", false);
  const Value facts = {{"feed_id", "f5"}, {"group_id", "5"}, {"activity_work", false}, {"liked", true}};
  const struct {
    const char* name;
    Reply reply;
    bool letGo;
  } cases[] = {
      {"the work's detail, liked", ok(detail("5", 1, 4)), false},
      {"the work's detail, not liked", ok(detail("5", 0, 3)), false},
      {"the work's detail, gone", Reply::json({{"status", 0}, {"error_info", "作品不存在"}}), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t told = posted(Likes::kLikeChangedNotification).size();
    server.reply("SjSqu", "detail", c.reply.heldUntil("answer"));
    bool answered = false;
    Value form = {{"group_id", "5"}};
    SignedInAccount::addToken(form);
    ServerCall::post("SjSqu", "detail", form, IndicatorUse::Untouched,
                     [&answered](const ReplyEnvelope&) { answered = true; }, nullptr);
    EXPECT_TRUE(server.waitForRequests("SjSqu", "detail", 1));
    WritesInFlight::keepUnknown(item, facts);
    server.release("answer");
    EXPECT_TRUE(RunLoopTesting::waitUntil([&answered] { return answered; }, kPatienceSeconds));
    waitForReplies();
    EXPECT_EQ(WritesInFlight::unknownWrite(item).has_value(), !c.letGo);
    EXPECT_EQ(posted(Likes::kLikeChangedNotification).size(), told) << "nothing told";
    WritesInFlight::settleUnknown(item);
    server.reset();
  }
}

// A square work and a work inside an activity may have the same ids: kept
// likes and deletions of each are two records, each settled by its own
// table's reads only.
TEST_F(UnknownStatesTest, TwoWorksOfTwoTablesWithTheSameIdsAreKeptAndSettledApart) {
  const auto likeFacts = [](bool activityWork) {
    return Value{{"feed_id", "f5"}, {"group_id", "5"}, {"activity_work", activityWork}, {"liked", true}};
  };
  const struct {
    const char* name;
    std::string square;
    Value squareFacts;
    std::string activity;
    Value activityFacts;
    // A read that tells of the square's work, and one of the activity's.
    const char* squareMod;
    const char* squareAct;
    Reply squareReply;
    const char* activityMod;
    const char* activityAct;
    Reply activityReply;
  } cases[] = {
      {"likes, by their details", WritesInFlight::like("f5", false), likeFacts(false), WritesInFlight::like("f5", true),
       likeFacts(true), "SjSqu", "detail", ok(detail("5", 1, 4)), "SjActivity", "actGroupDetails",
       ok(detail("5", 0, 2))},
      {"likes, by feed pages", WritesInFlight::like("f5", false), likeFacts(false), WritesInFlight::like("f5", true),
       likeFacts(true), "SjIndex", "index", ok(feed({feedEntry("f5", "5", "squgrouppic", 1, "2", "0")})), "SjIndex",
       "index", ok(feed({feedEntry("f5", "5", "activitygrouppic", 0, "2", "0")}))},
      {"deletions, by their details", WritesInFlight::deletion("5", false), ItemState::workDeletionFacts("5", false),
       WritesInFlight::deletion("5", true), ItemState::workDeletionFacts("5", true), "SjSqu", "detail",
       ok(detail("5", 0, 1)), "SjActivity", "actGroupDetails", Reply::json({{"status", 0}, {"error_info", "作品不存在"}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NE(c.square, c.activity);
    WritesInFlight::keepUnknown(c.square, c.squareFacts);
    WritesInFlight::keepUnknown(c.activity, c.activityFacts);
    EXPECT_TRUE(WritesInFlight::unknownWrite(c.square)) << "neither replaces the other";
    EXPECT_TRUE(WritesInFlight::unknownWrite(c.activity));
    auto square = WritesInFlight::begin(c.square);
    EXPECT_TRUE(square && WritesInFlight::begin(c.activity)) << "nor shares its call";
    square.reset();

    read(c.squareMod, c.squareAct, {{"group_id", "5"}, {"page", "1"}}, c.squareReply);
    EXPECT_FALSE(WritesInFlight::unknownWrite(c.square)) << "the square's work's read settles its own";
    EXPECT_TRUE(WritesInFlight::unknownWrite(c.activity)) << "and not the activity's";
    read(c.activityMod, c.activityAct, {{"group_id", "5"}, {"page", "2"}}, c.activityReply);
    EXPECT_FALSE(WritesInFlight::unknownWrite(c.activity));
    server.reset();
  }
}

// A work's deletion names the work by its group id in its own table (a
// square work's, or one inside an activity): a read of the same id in the
// other table is another work, and tells nothing of this one; neither does a
// feed entry filed in the other table, nor another work's detail.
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
    // The work the read names.
    const char* groupId;
    // Settled, and whether every screen was told the work is gone.
    bool settled;
    bool gone;
  } cases[] = {
      {"an activity work: its own detail says it is gone", true, "SjActivity", "actGroupDetails", gone, "5", true, true},
      {"an activity work: its own detail answers", true, "SjActivity", "actGroupDetails", ok(work), "5", true, false},
      {"an activity work: the square's work of that id is gone", true, "SjSqu", "detail", gone, "5", false, false},
      {"an activity work: the square's work of that id answers", true, "SjSqu", "detail", ok(work), "5", false, false},
      {"an activity work: a feed lists it in its table", true, "SjIndex", "index", feedWith("activitygrouppic"), "5",
       true, false},
      {"an activity work: a feed lists the square's work of that id", true, "SjIndex", "index",
       feedWith("squgrouppic"), "5", false, false},
      {"a square work: its own detail says it is gone", false, "SjSqu", "detail", gone, "5", true, true},
      {"a square work: the activity's work of that id is gone", false, "SjActivity", "actGroupDetails", gone, "5",
       false, false},
      {"a square work: a feed lists the activity's work of that id", false, "SjIndex", "index",
       feedWith("activitygrouppic"), "5", false, false},
      {"a square work: another work's detail answers", false, "SjSqu", "detail",
       ok({{"group_data", {{"digg_count", "1"}}}}), "6", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string item = WritesInFlight::deletion("5", c.activityWork);
    const std::size_t before = posted(PublicMethod::kWorkDeletedNotification).size();
    WritesInFlight::keepUnknown(item, ItemState::workDeletionFacts("5", c.activityWork));
    read(c.mod, c.act, {{"group_id", c.groupId}, {"page", "1"}}, c.reply);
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

// An edit of one's own name or intro is settled by a read of one's own
// profile only (another person's, even one holding the very words, says
// nothing of it); the server may keep the words without the blanks at their
// ends, which holds them all the same.
TEST_F(UnknownStatesTest, AProfileEditIsToldByTheOwnProfileAlone) {
  const struct {
    const char* name;
    ItemState::ProfileEdit edit;
    Value profile;
    bool settled;
    bool held;
  } cases[] = {
      {"another person's profile with the name", ItemState::ProfileEdit::name("夜行者"),
       {{"user_id", "2"}, {"user_name", "夜行者"}, {"descr", ""}}, false, false},
      {"another person's profile with the intro", ItemState::ProfileEdit::intro("夜里也拍"),
       {{"user_id", "2"}, {"user_name", "阿青"}, {"descr", "夜里也拍"}}, false, false},
      {"the own profile with the name", ItemState::ProfileEdit::name("夜行者"),
       {{"user_id", "1"}, {"user_name", "夜行者"}, {"descr", ""}}, true, true},
      {"the own profile with another name", ItemState::ProfileEdit::name("夜行者"),
       {{"user_id", "1"}, {"user_name", "小明"}, {"descr", ""}}, true, false},
      {"the own profile with the name kept trimmed", ItemState::ProfileEdit::name("  夜行者 "),
       {{"user_id", "1"}, {"user_name", "夜行者"}, {"descr", ""}}, true, true},
      {"the own profile with the intro kept trimmed", ItemState::ProfileEdit::intro("\t夜里也拍 \n"),
       {{"user_id", "1"}, {"user_name", "小明"}, {"descr", "夜里也拍"}}, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = posted(PublicMethod::kProfileChangedNotification).size();
    WritesInFlight::keepUnknown(c.edit.item(), c.edit.facts());
    read("SjUserCenter", "user_profile", {{"user_id", Reading::plain(c.profile, "user_id").value_or("")}},
         ok(c.profile));
    EXPECT_EQ(WritesInFlight::unknownWrite(c.edit.item()).has_value(), !c.settled);
    EXPECT_EQ(posted(PublicMethod::kProfileChangedNotification).size(), before + (c.held ? 1 : 0));
    WritesInFlight::settleUnknown(c.edit.item());
  }
}

// Screens appearing read each kept write again, a bounded number of times
// whatever they do: each item once a minute at most, one read at a time (a
// lost read asked once more by the transport), and twice as long after
// every read that failed. The item's own reads, from whichever screen,
// still settle it at once.
TEST_F(UnknownStatesTest, AppearingScreensReadEachKeptWriteAtMostOnceAMinuteAndLessWhileItsReadsFail) {
  const auto window = showKeyWindow();
  const auto stack = UINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
  window->setRootViewController(stack);
  ItemState::watchUnknownWrites();
  settle();
  const struct Kept {
    std::string item;
    Value facts;
    const char* mod;
    const char* act;
  } kept[] = {
      {WritesInFlight::like("f5", false),
       {{"feed_id", "f5"}, {"group_id", "5"}, {"activity_work", false}, {"liked", true}},
       "SjSqu",
       "detail"},
      {WritesInFlight::follow("4"), {{"user_id", "4"}, {"follow", true}}, "SjUserCenter", "user_profile"},
      {WritesInFlight::join("1"), {{"activity_id", "1"}}, "SjActivity", "actInfo"},
  };
  for (const auto& k : kept) {
    WritesInFlight::keepUnknown(k.item, k.facts);
    // Every read of them is lost.
    server.replyByDefault(k.mod, k.act, Reply::unanswered());
  }
  // Another screen pushed over the root and taken off: two appearances.
  const auto appearTwice = [&stack] {
    stack->pushViewController_animated(std::make_shared<UIViewController>(), false);
    waitForReplies();
    stack->popViewControllerAnimated(false);
    waitForReplies();
  };
  // Each item's reads as the server saw them, a lost one counting once.
  const auto readsOf = [this](const Kept& k) { return (server.requests(k.mod, k.act).size() + 1) / 2; };
  const auto expectReads = [&](std::size_t reads, const char* when) {
    for (const auto& k : kept) {
      EXPECT_EQ(server.requests(k.mod, k.act).size(), 2 * reads) << k.item << " " << when << ": each lost read twice";
      EXPECT_EQ(readsOf(k), reads) << k.item << " " << when;
    }
  };

  for (int i = 0; i < 10; ++i) {
    appearTwice();
    RunLoopTesting::advance(5);
  }
  expectReads(1, "after 20 appearances in 50 s");

  RunLoopTesting::advance(11);
  appearTwice();
  expectReads(2, "a minute after the first read failed");

  // Failed twice: two minutes until the next.
  RunLoopTesting::advance(61);
  appearTwice();
  expectReads(2, "a minute after the second failed");
  RunLoopTesting::advance(60);
  appearTwice();
  expectReads(3, "two minutes after the second failed");

  // A screen's own read of the work settles it at once, paced or not.
  read("SjSqu", "detail", {{"group_id", "5"}}, ok(detail("5", 1, 4)));
  EXPECT_FALSE(WritesInFlight::unknownWrite(kept[0].item));
  EXPECT_TRUE(WritesInFlight::unknownWrite(kept[1].item));
  EXPECT_TRUE(WritesInFlight::unknownWrite(kept[2].item));
}

// A kept profile edit whose own read, asked again as a screen appears, says
// the account has gone is let go at that read like every other kind: the
// screens that appear after it read nothing more.
TEST_F(UnknownStatesTest, AProfileEditWhoseOwnReadSaysTheAccountIsGoneIsLetGoAndReadNoMore) {
  const auto window = showKeyWindow();
  const auto stack = UINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
  window->setRootViewController(stack);
  ItemState::watchUnknownWrites();
  settle();
  const auto edit = ItemState::ProfileEdit::name("夜行者");
  WritesInFlight::keepUnknown(edit.item(), edit.facts());
  server.replyByDefault("SjUserCenter", "user_profile", Reply::json({{"status", 0}, {"error_info", "用户不存在"}}));
  const auto appear = [&stack] {
    stack->pushViewController_animated(std::make_shared<UIViewController>(), false);
    waitForReplies();
    stack->popViewControllerAnimated(false);
    waitForReplies();
  };
  appear();
  ASSERT_EQ(server.requests("SjUserCenter", "user_profile").size(), 1u) << "read again once";
  EXPECT_FALSE(WritesInFlight::unknownWrite(edit.item())) << "let go";
  for (int hour = 0; hour < 3; ++hour) {
    RunLoopTesting::advance(3600);
    appear();
  }
  EXPECT_EQ(server.requests("SjUserCenter", "user_profile").size(), 1u) << "never read again";
}

}  // namespace
