// Entries of a list page that are not what the list holds ({}, a text, null,
// a number, a record without its id) are left out of every list, so no list
// shows a blank row and no row acts on an empty id; the entries that are
// kept are the ones with their ids.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/base/server/PublicMethod.h"
#include "tests/app/base/server/OperationTestSupport.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace ListEntriesTests {

namespace {

// Adds nothing to OperationTest; the tests below use it as it is.
class ListEntriesTest : public OperationTest {};

// Not an entry of any list, whatever it holds.
Value nonEntries(const Value& withoutId) { return Value::array({Value::object(), "张三", nullptr, 7, withoutId}); }

// The list with the non-entries around `entry`.
Value around(const Value& entry, const Value& withoutId) {
  // For withoutId = kNoOne and entry = kPerson the reply list holds seven entries: {}, a text,
  // null, 7, kNoOne, kPerson, {}. Only the sixth has its id, so exactly one id should come back.
  Value list = nonEntries(withoutId);
  list.push_back(entry);
  // The trailing {} puts a non-entry after the kept entry as well, so the good entry sits between
  // bad ones on both sides.
  list.push_back(Value::object());
  return list;
}

const Value kPerson = {{"user_id", "5"}, {"user_name", "老周的胶片"}};
// An empty user_id counts as no id, so kNoOne serves as the record without its id for every people
// list.
const Value kNoOne = {{"user_name", "无名"}, {"user_id", ""}};
const Value kWork = {{"feed_id", "1"}, {"source", {{"id", "21"}}}, {"userInfo", kPerson}};
// A source id of "(null)" is expected to count as no id: the works lists must return only kWork's
// "21".
const Value kNoWork = {{"feed_id", "2"}, {"source", {{"id", "(null)"}}}, {"userInfo", kPerson}};

// The id a kept item is known by.
std::string idOf(const std::shared_ptr<UserObject>& user) { return user->user_id.value_or(""); }
// Fans, commenters and participants are known by the id of the user they carry.
std::string idOf(const std::shared_ptr<ZavoFanObject>& fan) { return idOf(fan->user); }
std::string idOf(const std::shared_ptr<CommentObject>& comment) { return idOf(comment->user); }
std::string idOf(const std::shared_ptr<HuodongMFObject>& participant) { return idOf(participant->user); }
// Works are known by their source's id, spelled gruopID as the type has it.
std::string idOf(const std::shared_ptr<SquareObject>& work) { return work->source->gruopID.value_or(""); }
std::string idOf(const std::shared_ptr<TagSingleObejct>& work) { return work->group_id.value_or(""); }
std::string idOf(const std::shared_ptr<HuoDongObject>& activity) { return activity->activity_id.value_or(""); }
// Anything in a square feed that is not a work is recorded as "banner", so a stray non-work item
// shows up in the ids and fails the check.
std::string idOf(const SquareFeedItem& item) {
  const auto* work = std::get_if<std::shared_ptr<SquareObject>>(&item);
  return work ? idOf(*work) : "banner";
}

// A list's CompletionBlock that logs "C" and the ids of what was kept.
template <class Item>
ListCompletionBlock<Item> keptIds(const std::shared_ptr<CallLog>& log, std::vector<std::string>* ids) {
  // The block captures the log and the ids pointer, so both must outlive the request; each case
  // keeps them alive until waitForAnswer returns.
  return [log, ids](std::optional<std::vector<Item>> items) {
    log->calls.push_back("C");
    // A nullopt list records nothing, which leaves ids empty and fails the expected one-id vector
    // instead of crashing.
    for (const auto& item : items.value_or(std::vector<Item>{})) ids->push_back(idOf(item));
  };
}

TEST_F(ListEntriesTest, EveryListLeavesOutWhatItDoesNotHold) {
  // Asks the list, with a CompletionBlock made by keptIds.
  using Ask = std::function<void(const std::shared_ptr<CallLog>&, std::vector<std::string>*)>;
  // One row per list: the module and action the server answers, the key the list sits under in the
  // reply, the kept entry and its id-less twin, and how to ask for the list.
  struct ListCase {
    const char* name;
    const char* mod;
    const char* act;
    const char* listKey;
    Value entry;
    Value withoutId;
    // The id of `entry`, the one item kept.
    const char* kept;
    Ask ask;
  };
  using People = std::shared_ptr<UserObject>;
  using Fans = std::shared_ptr<ZavoFanObject>;
  using Comments = std::shared_ptr<CommentObject>;
  // Every case sends the same token and first page; the sent fields are not checked here.
  const Value form = {{"access_token", kToken}, {"page", "1"}};
  const ListCase cases[] = {
      {"fans", "SjUserCenter", "followed_list", "followed_list", kPerson, kNoOne, "5",
       [form](const auto& log, auto* ids) {
         PublicMethod::fetchFansFollowListWithParameters_act_competionBlock_infoBlock_responseBlock(
             form, "followed_list", keptIds<People>(log, ids), nullptr, nullptr);
       }},
      {"tag people", "SjOther", "searchKeyWorks", "dataList", kPerson, kNoOne, "5",
       [form](const auto& log, auto* ids) {
         PublicMethod::getTagViewControllerFansWithParameters_competionBlock_responseBlock_infoBlock(
             form, keptIds<People>(log, ids), nullptr, nullptr);
       }},
      {"users page", "SjOther", "findZavoFans", "group_list", kPerson, kNoOne, "5",
       [form](const auto& log, auto* ids) {
         PublicMethod::getZavofanInfoWithParameters_act_competionBlock_responseBlock_infoBlock(
             form, "findZavoFans", keptIds<Fans>(log, ids), nullptr, nullptr);
       }},
      {"user search", "SjOther", "searchUserName", "group_list", kPerson, kNoOne, "5",
       [form](const auto& log, auto* ids) {
         PublicMethod::searchZavofanWithParameters_competionBlock_responseBlock_infoBlock(
             form, keptIds<Fans>(log, ids), nullptr, nullptr);
       }},
      {"likers", "SjSqu", "digg_squ_list", "user_list", kPerson, kNoOne, "5",
       [form](const auto& log, auto* ids) {
         PublicMethod::getContentLikeWithParameters_completionBlock_responseBlock_infoBlock(
             form, keptIds<Comments>(log, ids), nullptr, nullptr);
       }},
      {"comments", "SjSqu", "comment_squ_list", "user_list", {{"content", "好"}, {"userInfo", kPerson}},
       {{"content", "谁说的"}, {"userInfo", kNoOne}}, "5",
       [form](const auto& log, auto* ids) {
         PublicMethod::getContentCommentWithParameters_completionBlock_responseBlock_infoBlock(
             form, keptIds<Comments>(log, ids), nullptr, nullptr);
       }},
      {"participants", "SjActivity", "addActZavofan", "user_list", {{"userInfo", kPerson}, {"status", "1"}},
       {{"userInfo", kNoOne}, {"status", "1"}}, "5",
       [form](const auto& log, auto* ids) {
         PublicMethod::getActivityDetailZavofanWithParameter_competionBlock_responseBlock_infoBlock(
             form, keptIds<std::shared_ptr<HuodongMFObject>>(log, ids), nullptr, nullptr);
       }},
      {"square", "SjIndex", "index", "feedList", kWork, kNoWork, "21",
       [form](const auto& log, auto* ids) {
         PublicMethod::getSquareInfoWithParameter_completionBlock_responseBlock(
             form, keptIds<SquareFeedItem>(log, ids), nullptr);
       }},
      {"activity works", "SjActivity", "actWorks", "feedList", kWork, kNoWork, "21",
       [form](const auto& log, auto* ids) {
         PublicMethod::getActivityDetailWithParameter_competionBlock_responseBlock_infoBlock(
             form, keptIds<std::shared_ptr<SquareObject>>(log, ids), nullptr, nullptr);
       }},
      {"tag works", "SjOther", "searchKeyWorks", "dataList", {{"group_id", "21"}, {"imgUrl", "/w/21.jpg"}},
       {{"group_id", nullptr}, {"imgUrl", "/w/0.jpg"}}, "21",
       [form](const auto& log, auto* ids) {
         PublicMethod::getTagViewControllerImageWithParameters_competionBlock_responseBlock_infoBlock(
             form, keptIds<std::shared_ptr<TagSingleObejct>>(log, ids), nullptr, nullptr);
       }},
      {"activities", "SjActivity", "index", "act_list", {{"activity_id", "4"}, {"title", "城市夜色"}},
       {{"title", "无名活动"}}, "4",
       [form](const auto& log, auto* ids) {
         PublicMethod::getActivityInfoWithParameter_actType_competionBlock_responseBlock_infoBlock(
             form, "index", keptIds<std::shared_ptr<HuoDongObject>>(log, ids), nullptr, nullptr);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The list sits under the case's own key, next to total_page 1, inside a success reply.
    server.reply(c.mod, c.act, Replies::success({{c.listKey, around(c.entry, c.withoutId)}, {"total_page", 1}}));
    const auto log = CallLog::make();
    std::vector<std::string> ids;
    c.ask(log, &ids);
    // Blocks until this module and action have been answered, so the checks below see the blocks'
    // calls.
    waitForAnswer(c.mod, c.act);
    // The response and info blocks are null, so "C" is the only call; a second "C" would mean the
    // list was handed over twice.
    EXPECT_EQ(log->calls, std::vector<std::string>{"C"});
    // Exactly one id means every non-entry and the id-less record were dropped and the real entry
    // was kept.
    EXPECT_EQ(ids, std::vector<std::string>{c.kept});
  }
}

}  // namespace

}  // namespace ListEntriesTests
