// The three notice lists (@-me, comments and likes on my works) and the
// deletion of a work.

#include <gtest/gtest.h>

#include "app/base/server/PublicMethod.h"
#include "tests/app/base/server/OperationTestSupport.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace NoticeOperationsTests {

namespace {

using Reply = LoopbackServer::Reply;
using Notices = std::vector<NoticeItem>;

// Builds one notice entry. `who` sets both the commenter's user_id and the comment_id ("c" + who),
// so notice("2", kSource) gives user_id "2" and comment_id "c2", which the test reads back to tell
// which entries were kept.
Value notice(const std::string& who, const Value& source) {
  return {{"comment_id", "c" + who},
          {"app_row_table", "squgrouppic"},
          {"app_row_id", "11"},
          {"content", "@小明 好看"},
          {"create_format_time", "1小时前"},
          {"user_info", {{"user_id", who}, {"user_name", "用户" + who}}},
          {"source_user_info", {{"user_id", "1"}, {"user_name", "小明"}}},
          {"source", source}};
}

// A complete source: source_content with its id and description, plus one photo. The at-me case
// reads group_descr "老街" and the photo_url from it; the comment cases read source_id "11".
const Value kSource = {{"source_content", {{"source_id", "11"}, {"group_descr", "老街"}}},
                       {"photo_list", {{{"photo_id", "p1"}, {"photo_url", "/w/11-1.jpg"}}}}};

// Complete entries from users 2 and 5 around incomplete ones.
Value noticeList() {
  // Entry 3 loses source_user_info, 6 gets an empty source, 4 an empty user_info and 7 a null
  // source. A list that keeps only complete notices keeps two, in order: users 2 and 5.
  Value withoutSourceUser = notice("3", kSource);
  withoutSourceUser.erase("source_user_info");
  Value emptyUser = notice("4", kSource);
  emptyUser["user_info"] = Value::object();
  return Value::array({notice("2", kSource), withoutSourceUser, notice("6", Value::object()), emptyUser,
                       notice("7", nullptr), notice("5", kSource)});
}

class NoticeOperationsTest : public OperationTest {
 protected:
  // Sends one notice request with page 1 and limit 10. The act and the message type both go to the
  // one public method, and the log supplies the list, response and info callbacks so their order
  // is recorded.
  void ask(const char* act, int messageType, const std::shared_ptr<CallLog>& log) {
    PublicMethod::getAtMeListWithParameters_act_messageType_competionBlock_responseBlock_infoBlock(
        {{"access_token", kToken}, {"page", "1"}, {"limit", "10"}}, act, messageType, log->list<NoticeItem>(),
        log->response(), log->info());
  }
};

// The digg list's reply is keyed "comment_me_list", as the comment list's is, so only the act and
// the message type tell the two apart.
TEST_F(NoticeOperationsTest, EachListKeepsOnlyCompleteNoticesOfItsKind) {
  const struct {
    const char* act;
    int messageType;
    const char* listKey;
    bool atMe;
  } lists[] = {
      {"at_me_list", 0, "at_me_list", true},
      {"comment_me_list", 1, "comment_me_list", false},
      {"digg_me_list", 2, "comment_me_list", false},
  };
  for (const auto& list : lists) {
    SCOPED_TRACE(list.act);
    server.reply("SjUserCenter", list.act,
                 Replies::success({{list.listKey, noticeList()}, {"total_page", 2}, {"total_count", 13}}));
    const auto log = CallLog::make();
    ask(list.act, list.messageType, log);
    waitForAnswer("SjUserCenter", list.act);
    EXPECT_EQ(sentFields("SjUserCenter", list.act),
              (std::map<std::string, std::string>{{"access_token", kToken}, {"page", "1"}, {"limit", "10"}}));
    // total_page 2 and total_count 13 reach the info callback first, then the two kept notices,
    // then success, in that order.
    EXPECT_EQ(log->calls, (std::vector<std::string>{"I 2 13", "C 2", "R YES"}));
    const auto notices = log->resultAs<Notices>();
    ASSERT_EQ(notices.size(), 2u);
    // At-me notices come back as AtMeMessageObject and the others as MessageObject. Asking
    // std::get for the wrong alternative throws std::bad_variant_access and fails the test.
    if (list.atMe) {
      const auto& first = std::get<std::shared_ptr<AtMeMessageObject>>(notices[0]);
      EXPECT_EQ(first->user->user_id, "2");
      EXPECT_EQ(first->app_row_id, "11");
      EXPECT_EQ(first->msgSource->group_descr, "老街");
      EXPECT_EQ(first->imageArray.at(0)->photo_url, "/w/11-1.jpg");
      EXPECT_EQ(std::get<std::shared_ptr<AtMeMessageObject>>(notices[1])->user->user_id, "5");
    } else {
      const auto& first = std::get<std::shared_ptr<MessageObject>>(notices[0]);
      EXPECT_EQ(first->comment_id, "c2");
      EXPECT_EQ(first->source_user->userName, "小明");
      EXPECT_EQ(first->msgSource->source_id, "11");
      EXPECT_EQ(std::get<std::shared_ptr<MessageObject>>(notices[1])->user->user_id, "5");
    }
  }
}

TEST_F(NoticeOperationsTest, FailureRows) {
  // A reply without the list, and one whose data is the text "oops", fail like a lost connection
  // with the offline toast. A refusal hands its error_info "不行" to the response callback and shows
  // no toast.
  expectRows("SjUserCenter", "comment_me_list",
             {
                 {"status 1 without the list: a failure", Replies::withoutList(), {"R NO"}, {"网络连接失败！"}},
                 {"data not a dictionary: a failure", Replies::dataNotADictionary(), {"R NO"}, {"网络连接失败！"}},
                 {"refusal", Replies::refusal(), {"R NO 不行"}},
                 {"transport failure", Replies::transportFailure(), {"R NO"}, {"网络连接失败！"}},
             },
             [&](const auto& log) { ask("comment_me_list", 1, log); });
  // The same well-formed list, asked for with message type 3, is read as no list and gets the
  // offline toast.
  expectRows("SjUserCenter", "comment_me_list",
             {{"another message type reads no list",
               Replies::success({{"comment_me_list", noticeList()}, {"total_page", 1}, {"total_count", 2}}),
               {"R NO"}, {"网络连接失败！"}}},
             [&](const auto& log) { ask("comment_me_list", 3, log); });
}

TEST_F(NoticeOperationsTest, DeletingAWorkToastsBeforeItAnswers) {
  // Records, with the result, how many toasts the window held when the response callback ran. So
  // "after 1 toast" shows that "删除成功！" was up before the answer arrived.
  const auto toastsWhenAnswered = [this](const std::shared_ptr<CallLog>& log) {
    return [this, log](bool success, const std::string& text) {
      log->calls.push_back(std::string(success ? "R YES" : "R NO") + (text.empty() ? "" : " " + text) + " after " +
                           std::to_string(toastTexts(window).size()) + " toast");
    };
  };
  expectRows("SjOther", "delWorks",
             {
                 {"deleted", Replies::success(Value::object()), {"R YES after 1 toast"}, {"删除成功！"}},
                 {"refusal", Replies::refusal("无权删除"), {"R NO 无权删除 after 0 toast"}},
                 {"refusal without a reason", Replies::refusal(""), {"R NO 删除失败 after 0 toast"}},
                 // The screen hears of it, so it never waits for an answer that has come;
                 // it says the failure once it has read whether the work is still there.
                 {"transport failure", Replies::transportFailure(), {"R NO after 0 toast"}},
             },
             [&](const auto& log) {
               PublicMethod::deleteItemWithParameters_responseBlock(
                   {{"access_token", kToken}, {"group_id", "11"}, {"app_row_id", "511"}}, toastsWhenAnswered(log));
             });
  // sentFields reads only the last request, so this checks the fields the final row sent.
  EXPECT_EQ(sentFields("SjOther", "delWorks"),
            (std::map<std::string, std::string>{{"access_token", kToken}, {"group_id", "11"}, {"app_row_id", "511"}}));
}

}  // namespace

}  // namespace NoticeOperationsTests
