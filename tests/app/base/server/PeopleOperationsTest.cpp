// People and follows: following, the users page lists, address-book
// friends, user search, fans and follow lists, profile edits and the
// phone-binding check.

#include <gtest/gtest.h>

#include "app/base/server/PublicMethod.h"
#include "tests/app/base/server/OperationTestSupport.h"

namespace {

using Reply = LoopbackServer::Reply;
using Fans = std::vector<std::shared_ptr<ZavoFanObject>>;
// The toast that the users list, the friend finder and the fans and follow lists expect on a
// failed read or a lost connection; user search and the phone check expect kOffline instead.
const char* const kOfflineFullWidth = "网络连接失败！";

// One group_list entry as the server sends it: a userInfo with id and name, and one cover derived
// from the id, so fan("4", "Luna") gives cover_url "/w/4.jpg" and group_id "14".
Value fan(const std::string& userId, const std::string& name) {
  return {{"userInfo", {{"user_id", userId}, {"user_name", name}}},
          {"cover_list", {{{"cover_url", "/w/" + userId + ".jpg"}, {"group_id", "1" + userId}}}}};
}

class PeopleOperationsTest : public OperationTest {};

// Both acts go through the same call and give the same confirmation text on success; rows with a
// fourth list name the toasts expected, and an empty one expects none.
TEST_F(PeopleOperationsTest, FollowAndUnfollowSendTheTokenAsToken) {
  for (const char* act : {"add_interest", "un_interest"}) {
    expectRows("SjUser", act,
               {
                   {"success: the same confirmation for both", Replies::success(Value::object()), {"R YES 关注成功！"}},
                   {"refusal", Replies::refusal("已关注"), {"R NO 已关注"}},
                   // The caller says it once a read finds the follow not done.
                   {"transport failure: no toast here", Replies::transportFailure(), {"R NO"}, {}},
               },
               [&](const auto& log) {
                 PublicMethod::followSomeBodyWithParameters_act_responseBlock(
                     {{"token", kToken}, {"user_id_list", "3,4"}}, act, log->response());
               });
    // The form goes out as given, under the key token rather than access_token.
    EXPECT_EQ(sentFields("SjUser", act),
              (std::map<std::string, std::string>{{"token", kToken}, {"user_id_list", "3,4"}}));
  }
}

TEST_F(PeopleOperationsTest, UsersListLeavesOutTheSignedInUser) {
  for (const char* act : {"zavoPushUser", "findZavoFans"}) {
    SCOPED_TRACE(act);
    // Three entries with the signed-in user in the middle; total_page 5 and cur_page "2" (a
    // string) feed the info block.
    server.reply("SjOther", act,
                 Replies::success({{"group_list", {fan("3", "林间拍客"), fan(kUserId, "我"), fan("4", "Luna")}},
                                   {"total_page", 5},
                                   {"cur_page", "2"}}));
    const auto log = CallLog::make();
    PublicMethod::getZavofanInfoWithParameters_act_competionBlock_responseBlock_infoBlock(
        {{"access_token", kToken}, {"page", "2"}, {"limit", "10"}}, act, log->list<std::shared_ptr<ZavoFanObject>>(),
        log->response(), log->info());
    waitForAnswer("SjOther", act);
    EXPECT_EQ(sentFields("SjOther", act),
              (std::map<std::string, std::string>{{"access_token", kToken}, {"page", "2"}, {"limit", "10"}}));
    // Info comes first with total_page and the current page, then the completion with 2 entries (3
    // sent, minus kUserId's), then the response.
    EXPECT_EQ(log->calls, (std::vector<std::string>{"I 5 2", "C 2", "R YES"}));
    const auto fans = log->resultAs<Fans>();
    EXPECT_EQ(fans[0]->user->userName, "林间拍客");
    // Dropping the signed-in user moves "4" from index 2 to index 1.
    EXPECT_EQ(fans[1]->user->user_id, "4");
    EXPECT_EQ(fans[1]->cover_list.at(0).value("cover_url", ""), "/w/4.jpg");

    // A status-1 reply without group_list is a failed read and toasts like a lost connection,
    // while a refusal passes the server's error_info to the response without a toast.
    expectRows("SjOther", act,
               {
                   {"status 1 without group_list: a failed read", Replies::withoutList(), {"R NO"}, {kOfflineFullWidth}},
                   {"refusal", Replies::refusal(), {"R NO 不行"}},
                   {"transport failure", Replies::transportFailure(), {"R NO"}, {kOfflineFullWidth}},
               },
               [&](const auto& log) {
                 // The failure rows need only the token; page and limit are left out.
                 PublicMethod::getZavofanInfoWithParameters_act_competionBlock_responseBlock_infoBlock(
                     {{"access_token", kToken}}, act, log->template list<std::shared_ptr<ZavoFanObject>>(),
                     log->response(), log->info());
               });
  }
}

TEST_F(PeopleOperationsTest, FindFriendsAnswersAnEmptyBookAndNeverLogsTheNumbers) {
  const Value form = {{"access_token", kToken}, {"phone_numbers", "13912345678,13887654321"}};
  // An empty group_list is a success that never calls the completion, unlike one friend, which
  // gives "C 1".
  expectRows("SjOther", "phoneUserList",
             {
                 {"friends", Replies::success({{"group_list", {fan("2", "阿青")}}}), {"C 1", "R YES"}},
                 {"empty list", Replies::success({{"group_list", Value::array()}}), {"R YES"}},
                 {"status 1 without group_list: a failed read", Replies::withoutList(), {"R NO"}, {kOfflineFullWidth}},
                 {"refusal", Replies::refusal(), {"R NO 不行"}},
                 {"transport failure", Replies::transportFailure(), {"R NO"}, {kOfflineFullWidth}},
             },
             [&](const auto& log) {
               PublicMethod::findFriendsWithParameters_competionBlock_responseBlock(
                   form, log->template list<std::shared_ptr<ZavoFanObject>>(), log->response());
             });
  // The numbers still reach the server unchanged; only the log keeps them out.
  EXPECT_EQ(sentFields("SjOther", "phoneUserList").at("phone_numbers"), "13912345678,13887654321");
  bool loggedTheParameters = false;
  // Every log line is checked for both numbers and the token, yet one line must announce the call,
  // so the call is logged without its parameters' values.
  for (const auto& line : logLines()) {
    EXPECT_EQ(line.find("13912345678"), std::string::npos) << line;
    EXPECT_EQ(line.find("13887654321"), std::string::npos) << line;
    EXPECT_EQ(line.find(kToken), std::string::npos) << line;
    loggedTheParameters = loggedTheParameters || line.find("find friends with") != std::string::npos;
  }
  EXPECT_TRUE(loggedTheParameters);
}

// Unlike the users list, the signed-in user stays: both entries count ("C 2"), and info gets total
// 2 and total_page 1 after the completion.
TEST_F(PeopleOperationsTest, UserSearchKeepsTheSignedInUserAndAlwaysAnswersOnStatusOne) {
  expectRows("SjOther", "searchUserName",
             {
                 {"found",
                  Replies::success(
                      {{"group_list", {fan(kUserId, "小明"), fan("4", "小明2")}}, {"total", 2}, {"total_page", 1}}),
                  {"C 2", "I 2 1", "R YES"}},
                 // A failure toasts, then tells the screen, whose next page stops waiting.
                 {"status 1 without group_list: a failed read", Replies::withoutList(), {"R NO"}, {kOffline}},
                 {"refusal", Replies::refusal("关键词太短"), {"R NO 关键词太短"}},
                 {"refusal without error_info", Reply::json({{"status", 0}}), {"R NO"}},
                 {"transport failure", Replies::transportFailure(), {"R NO"}, {kOffline}},
             },
             [](const auto& log) {
               PublicMethod::searchZavofanWithParameters_competionBlock_responseBlock_infoBlock(
                   {{"access_token", kToken}, {"keyWords", "小明"}, {"page", "1"}, {"limit", "10"}},
                   log->template list<std::shared_ptr<ZavoFanObject>>(), log->response(), log->info());
             });
  EXPECT_EQ(sentFields("SjOther", "searchUserName"),
            (std::map<std::string, std::string>{
                {"access_token", kToken}, {"keyWords", "小明"}, {"page", "1"}, {"limit", "10"}}));
}

// Both acts read the people under followed_list into UserObject entries; a reply holding them
// under follow_list is a failed read, even for the follow_list act.
TEST_F(PeopleOperationsTest, FansAndFollowListsBothReadFollowedList) {
  for (const char* act : {"followed_list", "follow_list"}) {
    expectRows(
        "SjUserCenter", act,
        {
            {"people",
             Replies::success({{"followed_list", {{{"user_id", "2"}, {"user_name", "阿青"}, {"is_follow", "1"}}}},
                               {"total_page", 1},
                               {"total_count", 1}}),
             {"I 1 1", "C 1", "R YES"}},
            {"the list under follow_list is no list: a failed read",
             Replies::success({{"follow_list", {{{"user_id", "2"}}}}, {"total_page", 1}, {"total_count", 1}}),
             {"R NO"}, {kOfflineFullWidth}},
            {"data not a dictionary: a failed read", Replies::dataNotADictionary(), {"R NO"}, {kOfflineFullWidth}},
            {"refusal", Replies::refusal(), {"R NO 不行"}},
            {"transport failure", Replies::transportFailure(), {"R NO"}, {kOfflineFullWidth}},
        },
        [&](const auto& log) {
          // The info block comes before the completion here, the reverse of user search.
          PublicMethod::fetchFansFollowListWithParameters_act_competionBlock_infoBlock_responseBlock(
              {{"access_token", kToken}, {"user_id", "2"}, {"page", "1"}, {"limit", "20"}}, act,
              log->template list<std::shared_ptr<UserObject>>(), log->info(), log->response());
        });
    EXPECT_EQ(sentFields("SjUserCenter", act),
              (std::map<std::string, std::string>{
                  {"access_token", kToken}, {"user_id", "2"}, {"page", "1"}, {"limit", "20"}}));
  }
}

// Success answers the fixed text 成功！ whatever the reply carries; a refusal answers the server's
// error_info.
TEST_F(PeopleOperationsTest, EditProfileConfirmsWithAFixedText) {
  expectRows("SjUserCenter", "edit_profile",
             {
                 {"success", Replies::success(Value::object()), {"R YES 成功！"}},
                 {"refusal", Replies::refusal("昵称已存在"), {"R NO 昵称已存在"}},
                 // The editor reads the profile before it says anything.
                 {"transport failure", Replies::transportFailure(), {"R NO"}},
             },
             [](const auto& log) {
               PublicMethod::editPersonalInfoWithParameters_responseBlock(
                   {{"access_token", kToken}, {"avatar_file", "/9j/4AAQ"}, {"avtar_file_extension", "jpg"}},
                   log->response());
             });
  // The avatar text and its extension field go out exactly as given.
  EXPECT_EQ(sentFields("SjUserCenter", "edit_profile"),
            (std::map<std::string, std::string>{
                {"access_token", kToken}, {"avatar_file", "/9j/4AAQ"}, {"avtar_file_extension", "jpg"}}));
}

TEST_F(PeopleOperationsTest, PhoneBindingCheckSendsTheStoredTokenAndNeverTouchesTheIndicator) {
  // Turns the completion's number and bound flag into a "C <tel> YES|NO" line, so an unbound
  // answer reads "C  NO" with an empty number.
  const auto binding = [](const std::shared_ptr<CallLog>& log) {
    return [log](const std::string& tel, bool bound) { log->calls.push_back("C " + tel + (bound ? " YES" : " NO")); };
  };
  // Only a non-empty tel counts as bound, whether the server sends it as text or as a number;
  // every other outcome, a refusal included, answers an empty number and NO, and only a lost
  // connection toasts.
  expectRows("SjOther", "isBindingMoblie",
             {
                 {"bound", Replies::success({{"tel", "13800000001"}}), {"C 13800000001 YES"}},
                 {"bound, number as a number", Replies::success({{"tel", 13800000001LL}}), {"C 13800000001 YES"}},
                 {"not bound", Replies::success({{"tel", ""}}), {"C  NO"}},
                 {"no tel is not bound", Replies::success(Value::object()), {"C  NO"}},
                 {"data not a dictionary is not bound", Replies::dataNotADictionary(), {"C  NO"}},
                 {"refusal", Replies::refusal(), {"C  NO"}},
                 {"transport failure", Replies::transportFailure(), {"C  NO"}, {kOffline}},
             },
             [&](const auto& log) {
               // Called with no parameters; the access_token checked below is the stored kToken.
               PublicMethod::isBindingMobilePhoneWithCompetionBlock(binding(log));
               // Checked straight after the call starts: the check shows no busy indicator.
               EXPECT_FALSE(indicatorOn());
             });
  EXPECT_EQ(sentFields("SjOther", "isBindingMoblie"), (std::map<std::string, std::string>{{"access_token", kToken}}));
}

}  // namespace
