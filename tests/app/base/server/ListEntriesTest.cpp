// Entries of a list page that are not what the list holds ({}, a text, null,
// a number, a record without its id) are left out of every list, so no list
// shows a blank row and no row acts on an empty id; the entries that are
// kept are the ones with their ids.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/base/server/PublicMethod.h"
#include "tests/app/base/server/OperationTestSupport.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace ListEntriesTests {

namespace {

class ListEntriesTest : public OperationTest {};

// Not an entry of any list, whatever it holds.
Value nonEntries(const Value& withoutId) { return Value::array({Value::object(), "张三", nullptr, 7, withoutId}); }

// The list with the non-entries around `entry`.
Value around(const Value& entry, const Value& withoutId) {
  Value list = nonEntries(withoutId);
  list.push_back(entry);
  list.push_back(Value::object());
  return list;
}

const Value kPerson = {{"user_id", "5"}, {"user_name", "老周的胶片"}};
const Value kNoOne = {{"user_name", "无名"}, {"user_id", ""}};
const Value kWork = {{"feed_id", "1"}, {"source", {{"id", "21"}}}, {"userInfo", kPerson}};
const Value kNoWork = {{"feed_id", "2"}, {"source", {{"id", "(null)"}}}, {"userInfo", kPerson}};

TEST_F(ListEntriesTest, EveryListLeavesOutWhatItDoesNotHold) {
  struct ListCase {
    const char* name;
    const char* mod;
    const char* act;
    const char* listKey;
    Value entry;
    Value withoutId;
    // Asks the list; the log's result is the ids of what was kept.
    std::function<void(const std::shared_ptr<CallLog>&, std::vector<std::string>*)> ask;
  };
  const auto people = [](auto call) {
    return [call](const std::shared_ptr<CallLog>& log, std::vector<std::string>* ids) {
      call(ListCompletionBlock<std::shared_ptr<UserObject>>([log, ids](auto items) {
        log->calls.push_back("C");
        for (const auto& user : items.value_or(std::vector<std::shared_ptr<UserObject>>{}))
          ids->push_back(user->user_id.value_or(""));
      }));
    };
  };
  const auto fans = [](auto call) {
    return [call](const std::shared_ptr<CallLog>& log, std::vector<std::string>* ids) {
      call(ListCompletionBlock<std::shared_ptr<ZavoFanObject>>([log, ids](auto items) {
        log->calls.push_back("C");
        for (const auto& fan : items.value_or(std::vector<std::shared_ptr<ZavoFanObject>>{}))
          ids->push_back(fan->user->user_id.value_or(""));
      }));
    };
  };
  const auto comments = [](auto call) {
    return [call](const std::shared_ptr<CallLog>& log, std::vector<std::string>* ids) {
      call(ListCompletionBlock<std::shared_ptr<CommentObject>>([log, ids](auto items) {
        log->calls.push_back("C");
        for (const auto& comment : items.value_or(std::vector<std::shared_ptr<CommentObject>>{}))
          ids->push_back(comment->user->user_id.value_or(""));
      }));
    };
  };
  const Value form = {{"access_token", kToken}, {"page", "1"}};
  const ListCase cases[] = {
      {"fans", "SjUserCenter", "followed_list", "followed_list", kPerson, kNoOne, people([form](auto done) {
         PublicMethod::fetchFansFollowListWithParameters_act_competionBlock_infoBlock_responseBlock(
             form, "followed_list", done, nullptr, nullptr);
       })},
      {"tag people", "SjOther", "searchKeyWorks", "dataList", kPerson, kNoOne, people([form](auto done) {
         PublicMethod::getTagViewControllerFansWithParameters_competionBlock_responseBlock_infoBlock(form, done,
                                                                                                   nullptr, nullptr);
       })},
      {"users page", "SjOther", "findZavoFans", "group_list", kPerson, kNoOne, fans([form](auto done) {
         PublicMethod::getZavofanInfoWithParameters_act_competionBlock_responseBlock_infoBlock(form, "findZavoFans",
                                                                                              done, nullptr, nullptr);
       })},
      {"user search", "SjOther", "searchUserName", "group_list", kPerson, kNoOne, fans([form](auto done) {
         PublicMethod::searchZavofanWithParameters_competionBlock_responseBlock_infoBlock(form, done, nullptr,
                                                                                          nullptr);
       })},
      {"likers", "SjSqu", "digg_squ_list", "user_list", kPerson, kNoOne, comments([form](auto done) {
         PublicMethod::getContentLikeWithParameters_completionBlock_responseBlock_infoBlock(form, done, nullptr,
                                                                                            nullptr);
       })},
      {"comments", "SjSqu", "comment_squ_list", "user_list",
       {{"content", "好"}, {"userInfo", kPerson}}, {{"content", "谁说的"}, {"userInfo", kNoOne}},
       comments([form](auto done) {
         PublicMethod::getContentCommentWithParameters_completionBlock_responseBlock_infoBlock(form, done, nullptr,
                                                                                               nullptr);
       })},
      {"participants", "SjActivity", "addActZavofan", "user_list", {{"userInfo", kPerson}, {"status", "1"}},
       {{"userInfo", kNoOne}, {"status", "1"}},
       [form](const std::shared_ptr<CallLog>& log, std::vector<std::string>* ids) {
         PublicMethod::getActivityDetailZavofanWithParameter_competionBlock_responseBlock_infoBlock(
             form,
             [log, ids](auto items) {
               log->calls.push_back("C");
               for (const auto& person : items.value_or(std::vector<std::shared_ptr<HuodongMFObject>>{}))
                 ids->push_back(person->user->user_id.value_or(""));
             },
             nullptr, nullptr);
       }},
      {"square", "SjIndex", "index", "feedList", kWork, kNoWork,
       [form](const std::shared_ptr<CallLog>& log, std::vector<std::string>* ids) {
         PublicMethod::getSquareInfoWithParameter_completionBlock_responseBlock(
             form,
             [log, ids](std::optional<std::vector<SquareFeedItem>> items) {
               log->calls.push_back("C");
               for (const auto& item : items.value_or(std::vector<SquareFeedItem>{})) {
                 const auto* work = std::get_if<std::shared_ptr<SquareObject>>(&item);
                 ids->push_back(work ? (*work)->source->gruopID.value_or("") : "banner");
               }
             },
             nullptr);
       }},
      {"activity works", "SjActivity", "actWorks", "feedList", kWork, kNoWork,
       [form](const std::shared_ptr<CallLog>& log, std::vector<std::string>* ids) {
         PublicMethod::getActivityDetailWithParameter_competionBlock_responseBlock_infoBlock(
             form,
             [log, ids](auto items) {
               log->calls.push_back("C");
               for (const auto& work : items.value_or(std::vector<std::shared_ptr<SquareObject>>{}))
                 ids->push_back(work->source->gruopID.value_or(""));
             },
             nullptr, nullptr);
       }},
      {"tag works", "SjOther", "searchKeyWorks", "dataList", {{"group_id", "21"}, {"imgUrl", "/w/21.jpg"}},
       {{"group_id", nullptr}, {"imgUrl", "/w/0.jpg"}},
       [form](const std::shared_ptr<CallLog>& log, std::vector<std::string>* ids) {
         PublicMethod::getTagViewControllerImageWithParameters_competionBlock_responseBlock_infoBlock(
             form,
             [log, ids](auto items) {
               log->calls.push_back("C");
               for (const auto& work : items.value_or(std::vector<std::shared_ptr<TagSingleObejct>>{}))
                 ids->push_back(work->group_id.value_or(""));
             },
             nullptr, nullptr);
       }},
      {"activities", "SjActivity", "index", "act_list", {{"activity_id", "4"}, {"title", "城市夜色"}},
       {{"title", "无名活动"}},
       [form](const std::shared_ptr<CallLog>& log, std::vector<std::string>* ids) {
         PublicMethod::getActivityInfoWithParameter_actType_competionBlock_responseBlock_infoBlock(
             form, "index",
             [log, ids](auto items) {
               log->calls.push_back("C");
               for (const auto& activity : items.value_or(std::vector<std::shared_ptr<HuoDongObject>>{}))
                 ids->push_back(activity->activity_id.value_or(""));
             },
             nullptr, nullptr);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.reply(c.mod, c.act, Replies::success({{c.listKey, around(c.entry, c.withoutId)}, {"total_page", 1}}));
    const auto log = CallLog::make();
    std::vector<std::string> ids;
    c.ask(log, &ids);
    waitForAnswer(c.mod, c.act);
    EXPECT_EQ(log->calls, std::vector<std::string>{"C"});
    const std::string kept = std::string(c.name) == "activities" ? "4"
                             : (std::string(c.mod) == "SjIndex" || std::string(c.act) == "actWorks" ||
                                std::string(c.name) == "tag works")
                                 ? "21"
                                 : "5";
    EXPECT_EQ(ids, std::vector<std::string>{kept});
  }
}

}  // namespace

}  // namespace ListEntriesTests
