// Private messages: a conversation's messages and sending a message.

#include <gtest/gtest.h>

#include "app/base/server/PublicMethod.h"
#include "tests/app/base/server/OperationTestSupport.h"

namespace {

using Reply = LoopbackServer::Reply;

class MessageOperationsTest : public OperationTest {
 protected:
  // Logs "C", the message info as JSON and the message count, then stores the messages in the log
  // so the test can read them back with resultAs.
  static ConversationBlock<std::shared_ptr<MessageDetail>> conversation(const std::shared_ptr<CallLog>& log) {
    return [log](const Value& messageInfo, std::vector<std::shared_ptr<MessageDetail>> messages) {
      log->calls.push_back("C " + toJSON(messageInfo) + " " + std::to_string(messages.size()));
      log->result = std::move(messages);
    };
  }
};

TEST_F(MessageOperationsTest, ConversationHandsOnTheOtherPersonAndTheMessages) {
  // The first message has a numeric id and a numeric is_me_send; the second has a text id and no
  // is_me_send. The checks below therefore cover both spellings and the missing field.
  server.reply("SjUserCenter", "message_detail",
               Replies::success({{"message_info", {{"to_user_id", "2"}}},
                                 {"message_detail_list",
                                  {{{"message_id", 9}, {"content", "你好"}, {"is_me_send", 1}, {"is_new", "0"}},
                                   {{"message_id", "10"}, {"content", "在吗"}, {"send_format_time", "刚刚"}}}},
                                 {"total_page", 1},
                                 {"total_count", 2}}));
  const auto log = CallLog::make();
  PublicMethod::getMessageDetailWithParameters_competionBlock_responseBlock_infoBlock(
      {{"access_token", kToken}, {"list_id", "-1"}, {"page", "1"}, {"limit", "20"}}, conversation(log), log->response(),
      log->info());
  waitForAnswer("SjUserCenter", "message_detail");
  EXPECT_EQ(sentFields("SjUserCenter", "message_detail"),
            (std::map<std::string, std::string>{
                {"access_token", kToken}, {"list_id", "-1"}, {"page", "1"}, {"limit", "20"}}));
  // The order matters: the info block gets total_page and total_count first, then the conversation
  // block, then the response block with YES.
  EXPECT_EQ(log->calls, (std::vector<std::string>{"I 1 2", R"(C {"to_user_id":"2"} 2)", "R YES"}));
  const auto messages = log->resultAs<std::vector<std::shared_ptr<MessageDetail>>>();
  // The numeric id 9 comes back as the text "9".
  EXPECT_EQ(messages[0]->message_id, "9");
  EXPECT_TRUE(messages[0]->is_me_send);
  // is_new "0" reads as false, while is_me_send 1 reads as true.
  EXPECT_FALSE(messages[0]->is_new);
  EXPECT_EQ(messages[1]->send_format_time, "刚刚");
  // A missing is_me_send reads as false.
  EXPECT_FALSE(messages[1]->is_me_send);

  // Each row gives a reply, the calls it should log and, where present, the toast text. A reply
  // without the list, or whose data is not a dictionary, fails the read just like a transport
  // failure. A refusal passes its reason to the response block and shows no toast.
  expectRows("SjUserCenter", "message_detail",
             {
                 {"message_info missing: an empty dictionary",
                  Replies::success({{"message_detail_list", Value::array()}, {"total_page", 0}, {"total_count", 0}}),
                  {"I 0 0", "C {} 0", "R YES"}},
                 {"status 1 without the list: a failed read", Replies::withoutList(), {"R NO"}, {"网络连接失败！"}},
                 {"data not a dictionary: a failed read", Replies::dataNotADictionary(), {"R NO"}, {"网络连接失败！"}},
                 {"refusal", Replies::refusal(), {"R NO 不行"}},
                 {"transport failure", Replies::transportFailure(), {"R NO"}, {"网络连接失败！"}},
             },
             [&](const auto& log) {
               PublicMethod::getMessageDetailWithParameters_competionBlock_responseBlock_infoBlock(
                   {{"list_id", "3"}}, conversation(log), log->response(), log->info());
             });
}

TEST_F(MessageOperationsTest, SendingGoesToTheActionTheCallerNames) {
  const struct {
    const char* act;
    Value form;
  } sends[] = {
      {"message_create", {{"access_token", kToken}, {"content", "你好"}, {"to_user_id", "2"}}},
      {"message_send", {{"access_token", kToken}, {"content", "在吗？"}, {"list_id", "3"}}},
  };
  for (const auto& send : sends) {
    expectRows("SjUserCenter", send.act,
               {
                   {"sent", Replies::success(Value::object()), {"R YES"}},
                   {"refusal", Replies::refusal("对方拒收"), {"R NO 对方拒收"}},
                   // No toast: the chat reads the conversation before it says the message failed.
                   {"transport failure", Replies::transportFailure(), {"R NO"}},
               },
               [&](const auto& log) {
                 PublicMethod::sendMSGWithParameters_act_responseBlock(send.form, send.act, log->response());
               });
    std::map<std::string, std::string> expected;
    // Every form value is text, so get<std::string> reads each one back, and the sent fields must
    // match the form exactly.
    for (const auto& [key, value] : send.form.items()) expected[key] = value.get<std::string>();
    EXPECT_EQ(sentFields("SjUserCenter", send.act), expected);
  }
}

}  // namespace
