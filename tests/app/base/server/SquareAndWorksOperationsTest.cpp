// The square feed, a work's detail (square and activity) and likes, against
// the loopback server: what is sent, what is parsed, which callbacks run in
// which order, and the failure rows.

#include <gtest/gtest.h>

#include "app/base/server/PublicMethod.h"
#include "app/base/storage/CoreDataManager.h"
#include "tests/app/base/server/OperationTestSupport.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace SquareAndWorksOperationsTests {

namespace {

using Reply = LoopbackServer::Reply;

// Builds one square work as the feed sends it: the feed_id is "5" followed by the group id, so
// "11" gives "511", as the first test checks, and its one picture sits at "/w/<group id>.jpg".
Value feedWork(const std::string& groupId) {
  return {{"group_id", groupId},
          {"feed_id", "5" + groupId},
          {"uid", 7},
          {"app_row_table", "squgrouppic"},
          {"userInfo", {{"user_id", "7"}, {"user_name", "小明"}}},
          {"source", {{"id", groupId}, {"dataList", {{{"img_url", "/w/" + groupId + ".jpg"}}}}}}};
}

// Adds nothing to OperationTest, whose loopback server, waitForAnswer, sentFields and expectRows
// every test below uses.
class SquareAndWorksOperationsTest : public OperationTest {};

TEST_F(SquareAndWorksOperationsTest, SquareFeedParsesWorksAndBannersInOrderAndStoresTheWorks) {
  // The feed's works are stored as they are parsed, so the store must be up before the call;
  // cleanUp at the end takes it down again.
  ASSERT_TRUE(CoreDataManager::setupCoreDataStack());
  // An activity row set among the works; it must come back as a SquareHD in its own place, between
  // the two works, and must not be stored.
  const Value banner = {{"app_row_table", "activity"},
                        {"group_id", "b1"},
                        {"source", {{"activity_id", 4}, {"title", "城市夜色"}, {"app_poster", "/p/4.jpg"}}}};
  server.reply("SjIndex", "index",
               Replies::success({{"feedList", {feedWork("11"), banner, feedWork("12")}}, {"total_page", 3}}));
  const auto log = CallLog::make();
  PublicMethod::getSquareInfoWithParameter_completionBlock_responseBlock(
      {{"access_token", kToken}, {"page", "1"}, {"limit", "10"}, {"flagStyle", "14"}}, log->list<SquareFeedItem>(),
      log->response());
  waitForAnswer("SjIndex", "index");

  EXPECT_EQ(sentFields("SjIndex", "index"),
            (std::map<std::string, std::string>{
                {"access_token", kToken}, {"page", "1"}, {"limit", "10"}, {"flagStyle", "14"}}));
  // "C 3" counts the three entries the completion got, and "R YES 3" is the response's text, here
  // total_page; both are 3 only by chance, as the rows below show.
  EXPECT_EQ(log->calls, (std::vector<std::string>{"C 3", "R YES 3"}));
  const auto items = log->resultAs<std::vector<SquareFeedItem>>();
  ASSERT_EQ(items.size(), 3u);
  ASSERT_TRUE(std::holds_alternative<std::shared_ptr<SquareObject>>(items[0]));
  EXPECT_EQ(std::get<std::shared_ptr<SquareObject>>(items[0])->feedID, "511");
  ASSERT_TRUE(std::holds_alternative<std::shared_ptr<SquareHD>>(items[1]));
  EXPECT_EQ(std::get<std::shared_ptr<SquareHD>>(items[1])->title, "城市夜色");
  EXPECT_EQ(std::get<std::shared_ptr<SquareObject>>(items[2])->source->imageArray.at(0)->img_url, "/w/12.jpg");
  // Works are stored under their group_id, so "11" and "12" are found and the banner's "b1" is
  // not.
  EXPECT_TRUE(CoreDataManager::getGroupEntityWithGroupID("11"));
  EXPECT_TRUE(CoreDataManager::getGroupEntityWithGroupID("12"));
  EXPECT_FALSE(CoreDataManager::getGroupEntityWithGroupID("b1")) << "banners are not stored";
  CoreDataManager::cleanUp();
}

TEST_F(SquareAndWorksOperationsTest, SquareFeedFailureRows) {
  // Each row gives a name, a reply, the calls the log must hold and, where given, the toasts on
  // the window. Traced: an empty feedList with total_page "2" logs "C 0" then "R YES 2", so a
  // total_page sent as text is still handed on.
  expectRows("SjIndex", "index",
             {
                 {"total_page as text",
                  Replies::success({{"feedList", Value::array()}, {"total_page", "2"}}),
                  {"C 0", "R YES 2"}},
                 {"refusal", Replies::refusal(), {"R NO 不行"}},
                 // A reply that is no list fails as a lost connection does.
                 {"status 1 without feedList", Replies::withoutList(), {"R NO"}, {kOffline}},
                 {"data not a dictionary", Replies::dataNotADictionary(), {"R NO"}, {kOffline}},
                 {"transport failure", Replies::transportFailure(), {"R NO"}, {kOffline}},
             },
             [](const auto& log) {
               // Only the token is sent; these rows test the reply, not the request.
               PublicMethod::getSquareInfoWithParameter_completionBlock_responseBlock(
                   {{"access_token", kToken}}, log->template list<SquareFeedItem>(), log->response());
             });
}

// A work's detail: digg_count arrives as a number or a text and becomes the text likeCount, and
// is_digged 1 sets isDiged.
TEST_F(SquareAndWorksOperationsTest, WorkDetailParsesTheContentAndToastsItsOwnFailures) {
  server.reply("SjSqu", "detail",
               Replies::success({{"group_id", "11"},
                                 {"group_descr", "#街拍# 老街"},
                                 {"user_info", {{"user_id", "7"}, {"user_name", "小明"}}},
                                 {"group_data", {{"comment_count", 4}, {"digg_count", "9"}, {"is_digged", 1}}},
                                 {"photo_list", {{{"photo_url", "/w/1.jpg"}}, {{"photo_url", "/w/2.jpg"}}}}}));
  const auto log = CallLog::make();
  PublicMethod::getContentFromTagViewControllerWithParameters_competionBlock_responseBlock(
      {{"access_token", kToken}, {"group_id", "11"}}, log->record<ContentObject>(), log->response());
  waitForAnswer("SjSqu", "detail");
  EXPECT_EQ(sentFields("SjSqu", "detail"),
            (std::map<std::string, std::string>{{"access_token", kToken}, {"group_id", "11"}}));
  // On success the record goes to the completion first, then the response runs with YES.
  EXPECT_EQ(log->calls, (std::vector<std::string>{"C", "R YES"}));
  const auto content = log->resultAs<std::shared_ptr<ContentObject>>();
  EXPECT_EQ(content->groupID, "11");
  EXPECT_EQ(content->content, "#街拍# 老街");
  EXPECT_EQ(content->user->userName, "小明");
  EXPECT_EQ(content->likeCount, "9");
  EXPECT_TRUE(content->isDiged);
  EXPECT_EQ(content->imageUrlArray.size(), 2u);

  // Here a refusal or a lost reply shows only a toast and runs no callback, so a caller learns of
  // the failure from the toast alone; data that is no dictionary ends the same way, with the
  // offline toast.
  expectRows("SjSqu", "detail",
             {
                 {"empty data is still a record", Replies::success(Value::object()), {"C", "R YES"}},
                 {"data not a dictionary: no work, as a failure", Replies::dataNotADictionary(), {}, {kOffline}},
                 {"refusal: the toast only", Replies::refusal("作品已删除"), {}, {"作品已删除"}},
                 {"transport failure: the toast only", Replies::transportFailure(), {}, {kOffline}},
             },
             [](const auto& log) {
               PublicMethod::getContentFromTagViewControllerWithParameters_competionBlock_responseBlock(
                   {{"group_id", "11"}}, log->template record<ContentObject>(), log->response());
             });
}

// The activity detail reads other keys (act_group_id, works_list, act_img) into ActivityContent
// and, unlike the square detail, answers a refusal with NO after its toast.
TEST_F(SquareAndWorksOperationsTest, ActivityWorkDetailParsesAndAnswersRefusalsAfterItsToast) {
  server.reply("SjActivity", "actGroupDetails",
               Replies::success({{"act_group_id", "31"},
                                 {"act_id", "4"},
                                 {"act_title", "城市夜色"},
                                 {"userInfo", {{"user_id", "2"}}},
                                 {"group_data", {{"digg_count", 6}, {"is_digged", "0"}}},
                                 {"works_list", {{{"act_img", "/a/1.jpg"}}, {{"title", "no picture"}}}}}));
  const auto log = CallLog::make();
  PublicMethod::getActivityContentFromTagViewControllerWithParameters_competionBlock_responseBlock(
      {{"access_token", kToken}, {"group_id", "31"}}, log->record<ActivityContent>(), log->response());
  waitForAnswer("SjActivity", "actGroupDetails");
  EXPECT_EQ(sentFields("SjActivity", "actGroupDetails").at("group_id"), "31");
  EXPECT_EQ(log->calls, (std::vector<std::string>{"C", "R YES"}));
  const auto work = log->resultAs<std::shared_ptr<ActivityContent>>();
  EXPECT_EQ(work->groupID, "31");
  EXPECT_EQ(work->actID, "4");
  EXPECT_EQ(work->likeCount, "6");
  // is_digged "0" sent as a text still reads as not liked.
  EXPECT_FALSE(work->isDiged);
  // Of the two works_list entries only the one with act_img gives an address, so one of two is
  // kept.
  EXPECT_EQ(work->imageUrlArray.size(), 1u) << "a photo without act_img has no address";

  // A refusal shows the server's text and then runs the response with NO, in that order; a lost
  // reply does the same with the offline toast.
  expectRows("SjActivity", "actGroupDetails",
             {
                 {"refusal: toast, then NO", Replies::refusal("作品不存在"), {"R NO"}, {"作品不存在"}},
                 {"transport failure", Replies::transportFailure(), {"R NO"}, {kOffline}},
             },
             [](const auto& log) {
               PublicMethod::getActivityContentFromTagViewControllerWithParameters_competionBlock_responseBlock(
                   {{"group_id", "31"}}, log->template record<ActivityContent>(), log->response());
             });
}

// Both like operations post to the square module under the act the caller passes, so liking and
// unliking a square or an activity work share one server action.
TEST_F(SquareAndWorksOperationsTest, LikesGoToTheActionTheCallerNamesInTheSquareModule) {
  using Like = void (*)(const Value&, const std::string&, ResponseBlock);
  const struct {
    const char* name;
    Like like;
  } operations[] = {
      {"square work", PublicMethod::likeAGruopWithParameters_aAct_responseBlock},
      {"activity work", PublicMethod::likeAActivityGruopWithParameters_aAct_responseBlock},
  };
  for (const auto& operation : operations) {
    SCOPED_TRACE(operation.name);
    // Each act is tried with each operation, so all four pairs go through the same three rows.
    for (const char* act : {"add_digg", "del_digg"}) {
      expectRows("SjSqu", act,
                 {
                     {"success hands on info", Replies::success(Value::object()), {"R YES 好"}},
                     {"refusal", Replies::refusal("已赞过"), {"R NO 已赞过"}},
                     // The caller says it once a read finds the like not done.
                     {"transport failure: no toast here", Replies::transportFailure(), {"R NO"}, {}},
                 },
                 [&](const auto& log) {
                   // Captured by reference: operation and act outlive every row run inside this
                   // loop body.
                   operation.like({{"access_token", kToken}, {"feed_id", "511"}}, act, log->response());
                 });
      // The fields sent are just the caller's; the act travels in the address, never as a field.
      EXPECT_EQ(sentFields("SjSqu", act),
                (std::map<std::string, std::string>{{"access_token", kToken}, {"feed_id", "511"}}));
    }
  }
}

}  // namespace

}  // namespace SquareAndWorksOperationsTests
