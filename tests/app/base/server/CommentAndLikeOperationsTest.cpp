// Comments and likers: sending a comment, the comment and liker lists of
// square and activity works, and the comment paging call.

#include <gtest/gtest.h>

#include "app/base/server/PublicMethod.h"
#include "tests/app/base/server/OperationTestSupport.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace CommentAndLikeOperationsTests {

namespace {

using Reply = LoopbackServer::Reply;
using Comments = std::vector<std::shared_ptr<CommentObject>>;
using ListCall = void (*)(const Value&, ListCompletionBlock<std::shared_ptr<CommentObject>>, ResponseBlock, InfoBlock);

// Two entries in different shapes: the first nests the person under userInfo and carries a
// comment_info dictionary, the second carries user_id and user_name on the entry itself, so one
// list exercises both ways a comment names its writer.
const Value kComments = Value::array({
    {{"userInfo", {{"user_id", "5"}, {"user_name", "老周的胶片"}}},
     {"content", "第二张构图很棒"},
     {"create_format_time", "4小时前"},
     {"comment_info", {{"comment_id", "51"}}}},
    {{"user_id", "3"}, {"user_name", "林间拍客"}, {"content", "赞"}},
});

class CommentAndLikeOperationsTest : public OperationTest {};

// Both send calls take one form and a response block, and share the SjSqu add_comment endpoint.
// Each row pairs a reply with the exact calls logged: success with info yields "R YES 好", success
// without it just "R YES".
TEST_F(CommentAndLikeOperationsTest, SendingACommentHandsOnTheServersTexts) {
  using Send = void (*)(const Value&, ResponseBlock);
  const struct {
    const char* name;
    Send send;
    Value form;
  } operations[] = {
      {"square work",
       PublicMethod::sendCommentWithParameters_responseBlock,
       {{"access_token", kToken},
        {"content", "好看 + 真好"},
        {"source_table", "squgrouppic"},
        {"source_id", "11"},
        {"if_share_feed", "0"},
        {"to_comment_id", "0"},
        {"to_uid", "0"}}},
      {"activity work",
       PublicMethod::sendActivityCommentWithParameters_responseBlock,
       {{"access_token", kToken},
        {"content", "好看"},
        {"source_table", "activitygrouppic"},
        {"source_id", "31"},
        {"to_comment_id", "61"},
        {"to_uid", "2"}}},
  };
  // SCOPED_TRACE tags every failure inside with the operation's name, since both operations run
  // the same rows.
  for (const auto& operation : operations) {
    SCOPED_TRACE(operation.name);
    expectRows("SjSqu", "add_comment",
               {
                   {"success", Replies::success(Value::object()), {"R YES 好"}},
                   {"success without info", Reply::json({{"status", 1}}), {"R YES"}},
                   {"refusal", Replies::refusal("评论太短"), {"R NO 评论太短"}},
                   // A refused write always says so: the comment's own failure text.
                   {"refusal without error_info", Reply::json({{"status", 0}}), {"R NO 评论失败"}},
                   // No toast: the sender reads the comments before it says the comment failed.
                   {"transport failure", Replies::transportFailure(), {"R NO"}},
               },
               [&](const auto& log) { operation.send(operation.form, log->response()); });
    // The expected fields are built from the form itself, so every field must reach the server
    // unchanged and nothing may be added; the content "好看 + 真好" checks that the plus survives.
    std::map<std::string, std::string> expected;
    for (const auto& [key, value] : operation.form.items()) expected[key] = value.template get<std::string>();
    EXPECT_EQ(sentFields("SjSqu", "add_comment"), expected);
  }
}

// The square and activity lists go to different modules but parse alike. For a reply with
// total_page 2 (a number) and total_count "12" (text), the log reads "C 2" for two comments, then
// "R YES", then "I 2 12" for pages and count.
TEST_F(CommentAndLikeOperationsTest, CommentListsParseTheCommentsAndTheirPaging) {
  const struct {
    const char* name;
    ListCall call;
    const char* mod;
    const char* act;
  } operations[] = {
      {"square", PublicMethod::getContentCommentWithParameters_completionBlock_responseBlock_infoBlock, "SjSqu",
       "comment_squ_list"},
      {"activity", PublicMethod::getActivityContentCommentWithParameters_completionBlock_responseBlock_infoBlock,
       "SjActivity", "comment_act_list"},
  };
  for (const auto& operation : operations) {
    SCOPED_TRACE(operation.name);
    server.reply(operation.mod, operation.act,
                 Replies::success({{"user_list", kComments}, {"total_page", 2}, {"total_count", "12"}}));
    // The call is made by hand rather than through expectRows, so the parsed comments can be
    // inspected afterwards.
    const auto log = CallLog::make();
    operation.call({{"access_token", kToken}, {"group_id", "11"}, {"page", "1"}, {"limit", "10"}},
                   log->list<std::shared_ptr<CommentObject>>(), log->response(), log->info());
    // Blocks until the loopback server has answered this module and act, so the log below is
    // complete.
    waitForAnswer(operation.mod, operation.act);
    EXPECT_EQ(sentFields(operation.mod, operation.act),
              (std::map<std::string, std::string>{
                  {"access_token", kToken}, {"group_id", "11"}, {"page", "1"}, {"limit", "10"}}));
    // The order matters: the list arrives before the response, and the paging info comes last.
    EXPECT_EQ(log->calls, (std::vector<std::string>{"C 2", "R YES", "I 2 12"}));
    const auto comments = log->resultAs<Comments>();
    EXPECT_EQ(comments[0]->user->userName, "老周的胶片");
    EXPECT_EQ(comments[0]->content, "第二张构图很棒");
    // commentInfo is read with a default of "", so a missing comment_id would fail the check
    // rather than throw.
    EXPECT_EQ(comments[0]->commentInfo.value("comment_id", ""), "51");
    EXPECT_EQ(comments[1]->user->user_id, "3") << "the person from the entry itself";

    // Failed reads log only "R NO" and show kOffline; a refusal instead passes nil to the list
    // first and hands the server's text to the response.
    expectRows(operation.mod, operation.act,
               {
                   {"data without the list: response and paging: a failed read", Replies::withoutList(), {"R NO"}, {kOffline}},
                   {"data not a dictionary: nil: a failed read", Replies::dataNotADictionary(), {"R NO"}, {kOffline}},
                   {"refusal: nil first", Replies::refusal(), {"C nil", "R NO 不行"}},
                   {"transport failure", Replies::transportFailure(), {"R NO"}, {kOffline}},
               },
               [&](const auto& log) {
                 // These rows send only group_id; their sent fields are not checked.
                 operation.call({{"group_id", "11"}}, log->template list<std::shared_ptr<CommentObject>>(),
                                log->response(), log->info());
               });
  }
}

// The square reads likers from user_list and the activity from data_list; a list under the other
// key is a failed read. total_count is a number here, yet it logs as "I 1 2" just as text would.
TEST_F(CommentAndLikeOperationsTest, LikerListsAnswerEvenWithoutTheirList) {
  const struct {
    const char* name;
    ListCall call;
    const char* mod;
    const char* act;
    const char* listKey;
  } operations[] = {
      {"square", PublicMethod::getContentLikeWithParameters_completionBlock_responseBlock_infoBlock, "SjSqu",
       "digg_squ_list", "user_list"},
      {"activity", PublicMethod::getActivityContentLikeWithParameters_completionBlock_responseBlock_infoBlock,
       "SjActivity", "actGroupDiggList", "data_list"},
  };
  for (const auto& operation : operations) {
    SCOPED_TRACE(operation.name);
    expectRows(
        operation.mod, operation.act,
        {
            {"likers",
             Replies::success({{operation.listKey, kComments}, {"total_page", 1}, {"total_count", 2}}),
             {"C 2", "R YES", "I 1 2"}},
            {"the other list key is no list: a failed read",
             Replies::success({{std::string(operation.listKey) == "user_list" ? "data_list" : "user_list", kComments}}),
             {"R NO"}, {kOffline}},
            {"data without the list: a failed read", Replies::withoutList(), {"R NO"}, {kOffline}},
            {"data not a dictionary: a failed read", Replies::dataNotADictionary(), {"R NO"}, {kOffline}},
            {"refusal", Replies::refusal(), {"C nil", "R NO 不行"}},
            {"transport failure", Replies::transportFailure(), {"R NO"}, {kOffline}},
        },
        [&](const auto& log) {
          operation.call({{"access_token", kToken}, {"group_id", "11"}, {"page", "1"}, {"limit", "10"}},
                         log->template list<std::shared_ptr<CommentObject>>(), log->response(), log->info());
        });
    // Only group_id is checked, after every row has run.
    EXPECT_EQ(sentFields(operation.mod, operation.act).at("group_id"), "11");
  }
}

// Pull-up takes the act as an argument and gives the response total_page as text: 4 logs "R YES
// 4", and a missing total_page logs "R YES (null)". It has no info block, and a refusal logs no "C
// nil" first, unlike the list calls.
TEST_F(CommentAndLikeOperationsTest, PullUpHandsOnThePageCountAsText) {
  expectRows("SjSqu", "comment_squ_list",
             {
                 {"a page", Replies::success({{"user_list", kComments}, {"total_page", 4}}), {"C 2", "R YES 4"}},
                 {"no total_page", Replies::success({{"user_list", Value::array()}}), {"C 0", "R YES (null)"}},
                 {"data without the list: a failed read", Replies::withoutList(), {"R NO"}, {"网络连接失败"}},
                 {"data not a dictionary: a failed read", Replies::dataNotADictionary(), {"R NO"}, {"网络连接失败"}},
                 {"refusal", Replies::refusal(), {"R NO 不行"}},
                 {"transport failure", Replies::transportFailure(), {"R NO"}, {"网络连接失败"}},
             },
             [](const auto& log) {
               PublicMethod::contentPullUpWithParameters_aAct_competionBlock_responseBlock(
                   {{"group_id", "11"}, {"page", "2"}}, "comment_squ_list",
                   log->template list<std::shared_ptr<CommentObject>>(), log->response());
             });
  // The fields go exactly as given: no access_token is added.
  EXPECT_EQ(sentFields("SjSqu", "comment_squ_list"),
            (std::map<std::string, std::string>{{"group_id", "11"}, {"page", "2"}}));
}

}  // namespace

}  // namespace CommentAndLikeOperationsTests
