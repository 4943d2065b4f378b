// Activities: the activity lists, an activity's works and participants,
// joining, passing and rejecting.

#include <gtest/gtest.h>

#include "app/base/server/PublicMethod.h"
#include "tests/app/base/server/OperationTestSupport.h"

namespace {

using Reply = LoopbackServer::Reply;

class ActivityOperationsTest : public OperationTest {};

// Failure rows every activity list shares: the counters come first, count
// before pages.
std::vector<ReplyRow> activityListFailureRows() {
  // Each row gives a name, the canned reply, the expected call log and, when present, the toasts
  // shown. Status 1 without the list and a transport failure both report NO with the kOffline
  // toast. A refusal passes its error_info text into the response call and shows no toast; without
  // error_info only "R NO" is logged.
  return {
      {"status 1 without the list: a failed read", Replies::withoutList(), {"R NO"}, {kOffline}},
      {"refusal", Replies::refusal("活动已结束"), {"R NO 活动已结束"}},
      {"refusal without error_info", Reply::json({{"status", 0}}), {"R NO"}},
      {"transport failure", Replies::transportFailure(), {"R NO"}, {kOffline}},
  };
}

// The current and the old activity lists share one call, and the act name only picks the endpoint.
// The form is sent exactly as given. The log shows info with total count and pages ("I 31 3"),
// then the completion with two items, then the response.
TEST_F(ActivityOperationsTest, ActivityListsGiveTheCountBeforeThePages) {
  for (const char* act : {"index", "oldIndex"}) {
    SCOPED_TRACE(act);
    server.reply("SjActivity", act,
                 Replies::success({{"act_list",
                                    {{{"activity_id", "1"}, {"title", "城市夜色"}, {"loginAndActRelation", "1"}},
                                     {{"activity_id", 2}, {"title", "春日人像"}}}},
                                   {"total_count", 31},
                                   {"total_page", 3}}));
    const auto log = CallLog::make();
    PublicMethod::getActivityInfoWithParameter_actType_competionBlock_responseBlock_infoBlock(
        {{"access_token", kToken}, {"page", "1"}, {"limit", "20"}, {"flag", "1"}}, act,
        log->list<std::shared_ptr<HuoDongObject>>(), log->response(), log->info());
    waitForAnswer("SjActivity", act);
    EXPECT_EQ(
        sentFields("SjActivity", act),
        (std::map<std::string, std::string>{{"access_token", kToken}, {"page", "1"}, {"limit", "20"}, {"flag", "1"}}));
    EXPECT_EQ(log->calls, (std::vector<std::string>{"I 31 3", "C 2", "R YES"}));
    const auto activities = log->resultAs<std::vector<std::shared_ptr<HuoDongObject>>>();
    EXPECT_EQ(activities[0]->title, "城市夜色");
    // loginAndActRelation "1" reads as ActivityRelationshipJoined, and the numeric activity_id 2
    // reads as "2".
    EXPECT_EQ(activities[0]->self_activityRelationship, ActivityRelationshipJoined);
    EXPECT_EQ(activities[1]->activity_id, "2");

    // log is a generic lambda parameter, so calling its member template needs the template
    // keyword.
    expectRows("SjActivity", act, activityListFailureRows(), [&](const auto& log) {
      PublicMethod::getActivityInfoWithParameter_actType_competionBlock_responseBlock_infoBlock(
          {{"flag", "4"}}, act, log->template list<std::shared_ptr<HuoDongObject>>(), log->response(), log->info());
    });
  }
}

// actWorks gives works only. Entries are not split into banners here, unlike parseSquareFeedItem,
// so an "activity" row is still a SquareObject.
TEST_F(ActivityOperationsTest, ActivityWorksAreWorksOnly) {
  server.reply(
      "SjActivity", "actWorks",
      Replies::success({{"feedList",
                         {{{"feed_id", "506"}, {"app_row_table", "activity"}, {"userInfo", {{"user_id", "2"}}}, {"source", {{"id", "6"}}}},
                          {{"feed_id", "503"}, {"source", {{"id", "3"}}}}}},
                        {"total_count", 2},
                        {"total_page", "1"}}));
  const auto log = CallLog::make();
  PublicMethod::getActivityDetailWithParameter_competionBlock_responseBlock_infoBlock(
      {{"access_token", kToken}, {"actId", "1"}, {"page", "1"}, {"limit", "10"}, {"display", "1"}},
      log->list<std::shared_ptr<SquareObject>>(), log->response(), log->info());
  waitForAnswer("SjActivity", "actWorks");
  EXPECT_EQ(sentFields("SjActivity", "actWorks"),
            (std::map<std::string, std::string>{
                {"access_token", kToken}, {"actId", "1"}, {"page", "1"}, {"limit", "10"}, {"display", "1"}}));
  // total_page given as the text "1" reads the same as a number.
  EXPECT_EQ(log->calls, (std::vector<std::string>{"I 2 1", "C 2", "R YES"}));
  const auto works = log->resultAs<std::vector<std::shared_ptr<SquareObject>>>();
  EXPECT_EQ(works[0]->feedID, "506") << "an \"activity\" entry is still a work here";
  EXPECT_EQ(works[1]->source->gruopID, "3");

  expectRows("SjActivity", "actWorks", activityListFailureRows(), [](const auto& log) {
    PublicMethod::getActivityDetailWithParameter_competionBlock_responseBlock_infoBlock(
        {{"actId", "1"}}, log->template list<std::shared_ptr<SquareObject>>(), log->response(), log->info());
  });
}

// Entries whose userInfo is null or a text are dropped. The info call still reports the server's
// total of 4, while the completion counts the two kept entries. userStatus 1 reads as passed and
// "-1" as rejected.
TEST_F(ActivityOperationsTest, ParticipantsWithoutAUserRecordAreLeftOut) {
  server.reply("SjActivity", "addActZavofan",
               Replies::success({{"user_list",
                                  {{{"userStatus", 1}, {"userInfo", {{"user_id", "2"}, {"user_name", "阿青"}}}},
                                   {{"userStatus", 0}, {"userInfo", nullptr}},
                                   {{"userStatus", "-1"}, {"userInfo", {{"user_id", "5"}}}},
                                   {{"userStatus", 0}, {"userInfo", "5"}}}},
                                 {"total_count", 4},
                                 {"total_page", 1}}));
  const auto log = CallLog::make();
  PublicMethod::getActivityDetailZavofanWithParameter_competionBlock_responseBlock_infoBlock(
      {{"access_token", kToken}, {"actId", "1"}, {"page", "1"}, {"limit", "10"}},
      log->list<std::shared_ptr<HuodongMFObject>>(), log->response(), log->info());
  waitForAnswer("SjActivity", "addActZavofan");
  EXPECT_EQ(sentFields("SjActivity", "addActZavofan").at("actId"), "1");
  EXPECT_EQ(log->calls, (std::vector<std::string>{"I 4 1", "C 2", "R YES"}));
  const auto participants = log->resultAs<std::vector<std::shared_ptr<HuodongMFObject>>>();
  EXPECT_EQ(participants[0]->user->userName, "阿青");
  EXPECT_EQ(participants[0]->userStatus, ParticipantStatusPassed);
  EXPECT_EQ(participants[1]->userStatus, ParticipantStatusRejected);

  expectRows("SjActivity", "addActZavofan", activityListFailureRows(), [](const auto& log) {
    PublicMethod::getActivityDetailZavofanWithParameter_competionBlock_responseBlock_infoBlock(
        {{"actId", "1"}}, log->template list<std::shared_ptr<HuodongMFObject>>(), log->response(), log->info());
  });
}

// Each operation sends its form as given, including the key spelled actID, and reports only
// through the response block. The failure toasts are empty for all three.
TEST_F(ActivityOperationsTest, JoinPassAndRejectSendActIDAsWritten) {
  using Answer = void (*)(const Value&, ResponseBlock);
  const struct {
    const char* act;
    Answer call;
    Value form;
    // A join, pass or reject says nothing of a failed request: the page
    // reads the activity or the participant again first.
    std::vector<std::string> failureToasts;
  } operations[] = {
      {"userAddAct",
       PublicMethod::joinActivityWithParameters_responseBlock,
       {{"access_token", kToken}, {"actID", "1"}},
       {}},
      {"userPassAct",
       PublicMethod::passActivityZavofanWithParameter_responseBlock,
       {{"access_token", kToken}, {"actID", "1"}, {"otherUid", "5"}},
       {}},
      {"userRefuseAct",
       PublicMethod::rejectActivityZavofanWithParameter_responseBlock,
       {{"access_token", kToken}, {"actID", "1"}, {"otherUid", "5"}},
       {}},
  };
  for (const auto& operation : operations) {
    // Success logs YES. A refusal passes the error_info text through the response, and a transport
    // failure logs NO.
    expectRows("SjActivity", operation.act,
               {
                   {"success", Replies::success(Value::object()), {"R YES"}},
                   {"refusal: no toast of its own", Replies::refusal("报名已截止"), {"R NO 报名已截止"}},
                   {"transport failure", Replies::transportFailure(), {"R NO"}, operation.failureToasts},
               },
               [&](const auto& log) { operation.call(operation.form, log->response()); });
    std::map<std::string, std::string> expected;
    // Every form value here is a text, so the expected field map is built with get<std::string>
    // straight from the form.
    for (const auto& [key, value] : operation.form.items()) expected[key] = value.get<std::string>();
    EXPECT_EQ(sentFields("SjActivity", operation.act), expected);
  }
}

}  // namespace
