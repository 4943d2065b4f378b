// Tag search (works and people of a tag), the tag count and the grade
// request of the feed's picture cell.

#include <gtest/gtest.h>

#include "app/base/server/PublicMethod.h"
#include "tests/app/base/server/OperationTestSupport.h"

namespace {

using Reply = LoopbackServer::Reply;

class TagOperationsTest : public OperationTest {
 protected:
  // Builds the searchKeyWorks form. isUser "0" asks for a tag's works and "1" for its people. The
  // other fields are fixed, so sentFields can be compared with the exact map.
  static Value tagForm(const char* isUser) {
    return {{"access_token", kToken}, {"keyWords", "街拍"}, {"isUser", isUser}, {"page", "1"}, {"limit", "12"}};
  }
};

TEST_F(TagOperationsTest, TagWorksParseAndFailWithTheirOwnToast) {
  // The reply's list entry uses "gname" and a numeric uid of 7. The checks below show these are
  // read into group_name and into uid as the text "7".
  server.reply("SjOther", "searchKeyWorks",
               Replies::success({{"dataList",
                                  {{{"whereFrom", "squ"},
                                    {"group_id", "11"},
                                    {"uid", 7},
                                    {"gname", "老街"},
                                    {"imgUrl", "/w/11.jpg"},
                                    {"table", "squgrouppic"}}}},
                                 {"total_page", 3},
                                 {"total_count", 30}}));
  const auto log = CallLog::make();
  PublicMethod::getTagViewControllerImageWithParameters_competionBlock_responseBlock_infoBlock(
      tagForm("0"), log->list<std::shared_ptr<TagSingleObejct>>(), log->response(), log->info());
  waitForAnswer("SjOther", "searchKeyWorks");
  EXPECT_EQ(sentFields("SjOther", "searchKeyWorks"),
            (std::map<std::string, std::string>{
                {"access_token", kToken}, {"keyWords", "街拍"}, {"isUser", "0"}, {"page", "1"}, {"limit", "12"}}));
  // For works the order is: completion with the list size (1), then the response YES, then info
  // with total_page and total_count (3 and 30).
  EXPECT_EQ(log->calls, (std::vector<std::string>{"C 1", "R YES", "I 3 30"}));
  const auto work = log->resultAs<std::vector<std::shared_ptr<TagSingleObejct>>>().at(0);
  EXPECT_EQ(work->group_id, "11");
  EXPECT_EQ(work->uid, "7");
  EXPECT_EQ(work->group_name, "老街");
  EXPECT_EQ(work->imgUrl, "/w/11.jpg");

  // Each row gives a name, the reply, the expected calls and, when there is one, the expected
  // toasts. A refusal passes the server's message along with NO and shows no toast. A missing
  // dataList, non-dictionary data or a transport failure give a bare NO plus the network failure
  // toast.
  expectRows("SjOther", "searchKeyWorks",
             {
                 {"refusal", Replies::refusal(), {"R NO 不行"}},
                 {"status 1 without dataList: a failure", Replies::withoutList(), {"R NO"}, {"网络连接失败"}},
                 {"data not a dictionary: a failure", Replies::dataNotADictionary(), {"R NO"}, {"网络连接失败"}},
                 {"transport failure: toast, then NO", Replies::transportFailure(), {"R NO"}, {"网络连接失败"}},
             },
             [](const auto& log) {
               // The template keyword is needed because log is a generic lambda parameter, so list
               // is a member template of a dependent type.
               PublicMethod::getTagViewControllerImageWithParameters_competionBlock_responseBlock_infoBlock(
                   tagForm("0"), log->template list<std::shared_ptr<TagSingleObejct>>(), log->response(), log->info());
             });
}

// The people search calls info before the response, the reverse of the works search, and the rows
// pin that order.
TEST_F(TagOperationsTest, TagPeopleAnswerCompletionInfoResponse) {
  expectRows("SjOther", "searchKeyWorks",
             {
                 {"people",
                  Replies::success({{"dataList", {{{"user_id", "3"}, {"user_name", "林间拍客"}, {"is_followed", 1}}}},
                                    {"total_page", "1"},
                                    {"total_count", 1}}),
                  {"C 1", "I 1 1", "R YES"}},
                 {"refusal", Replies::refusal(), {"R NO 不行"}},
                 {"status 1 without dataList: a failure", Replies::withoutList(), {"R NO"}, {"网络连接失败"}},
                 {"transport failure: toast, then NO", Replies::transportFailure(), {"R NO"}, {"网络连接失败"}},
             },
             [](const auto& log) {
               PublicMethod::getTagViewControllerFansWithParameters_competionBlock_responseBlock_infoBlock(
                   tagForm("1"), log->template list<std::shared_ptr<UserObject>>(), log->response(), log->info());
             });
  // The people search sends isUser as "1"; the works test checks the rest of the form.
  EXPECT_EQ(sentFields("SjOther", "searchKeyWorks").at("isUser"), "1");
}

TEST_F(TagOperationsTest, TagCountSaysWhetherTheTagIsUsed) {
  const auto count = [](const std::shared_ptr<CallLog>& log) {
    // Adapts the count callback, which receives the total as text, into a "C <total>" entry in the
    // shared log.
    return [log](const std::string& total) { log->calls.push_back("C " + total); };
  };
  expectRows("SjOther", "keyWordsNum",
             {
                 {"used tag", Replies::success({{"total_count", 12}}), {"C 12", "R YES"}},
                 {"unused tag", Replies::success({{"total_count", "0"}}), {"C 0", "R NO"}},
                 {"data not a dictionary", Replies::dataNotADictionary(), {"R NO"}},
                 {"refusal", Replies::refusal(), {"R NO 不行"}},
                 {"transport failure: the text, no toast", Replies::transportFailure(), {"R NO 网络连接失败!"}},
             },
             [&](const auto& log) {
               PublicMethod::getTagNumberWithParameter_competionBlock_responseBlock(
                   {{"access_token", kToken}, {"keyWords", "街拍"}}, count(log), log->response());
               EXPECT_FALSE(indicatorOn()) << "the tag count never touches the indicator";
             });
  EXPECT_EQ(sentFields("SjOther", "keyWordsNum"),
            (std::map<std::string, std::string>{{"access_token", kToken}, {"keyWords", "街拍"}}));
}

TEST_F(TagOperationsTest, GradePostsToTheEmptyAddressAndNeverMakesUpAScore) {
  const auto grade = [](const std::shared_ptr<CallLog>& log) {
    return [log](bool success, const Value& result) {
      log->calls.push_back(std::string(success ? "C YES " : "C NO ") + toJSON(result));
    };
  };
  // The grade request is matched under an empty module and an empty action. The rows give YES with
  // a result object for status 1, NO with a message object for a refusal, and NO with {} and no
  // toast for a transport failure.
  expectRows(
      "", "",
      {
          {"status 1", Replies::success(Value::object()), {R"(C YES {"score":"65.28","personnum":"70"})"}},
          {"refusal", Replies::refusal(), {R"(C NO {"message":"xxxxxx"})"}},
          {"transport failure: no score, no toast", Replies::transportFailure(), {"C NO {}"}},
      },
      [&](const auto& log) { PublicMethod::gradeSeedGroupWithParameter_completionBlock(Value::object(), grade(log)); });
  const auto sent = server.requests("", "");
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back().method, "POST");
  // The last request sent must be a POST whose query holds the configured app value and empty mod
  // and act.
  EXPECT_EQ(sent.back().query,
            (LoopbackServer::Fields{{"app", Settings::shared().appValue}, {"mod", ""}, {"act", ""}}));
}

}  // namespace
