// The built sample server deletes a private conversation for the one who
// deletes it only: it leaves their list, its messages with it (those unread
// no longer count as unread), and the other keeps it with every message. A
// message after, by either of them, brings it back to the deleter's list
// with that message alone (the only one unread); the world keeps who deleted
// what across a restart, and a world kept before reads as deleted by nobody.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <string>
#include <vector>

#include "tests/app/base/server/SampleServerProcess.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace SampleServerConversationsTests {

namespace {

constexpr auto status = SampleServerProcess::statusOf;
constexpr auto dataOf = SampleServerProcess::dataOf;
constexpr auto refusal = SampleServerProcess::refusalOf;

class SampleServerConversationsTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string problem;
    ASSERT_TRUE(server.start(&problem)) << problem;
    xiaoming = server.tokenOfSampleUser(1);
    aqing = server.tokenOfSampleUser(2);
    lin = server.tokenOfSampleUser(3);
    luna = server.tokenOfSampleUser(4);
    ASSERT_FALSE(xiaoming.empty() || aqing.empty() || lin.empty() || luna.empty());
  }

  // The rows of the user's conversation list.
  std::vector<Value> rowsOf(const std::string& token) const {
    const Value page =
        dataOf(server.postAs(token, "SjUserCenter", "message_list", {{"page", "1"}, {"limit", "50"}}));
    const Value rows = page.value("message_list", Value::array());
    return {rows.begin(), rows.end()};
  }
  std::vector<std::string> listIdsOf(const std::string& token) const {
    std::vector<std::string> ids;
    for (const auto& row : rowsOf(token)) ids.push_back(row.value("list_id", ""));
    return ids;
  }
  Value rowOf(const std::string& token, const std::string& listId) const {
    for (const auto& row : rowsOf(token)) {
      if (row.value("list_id", "") == listId) return row;
    }
    return Value::object();
  }
  // The texts of a conversation as the user reads it, oldest first (reading
  // marks them read).
  std::vector<std::string> messagesIn(const std::string& token, const std::string& listId) const {
    const Value reply =
        server.postAs(token, "SjUserCenter", "message_detail", {{"list_id", listId}, {"page", "1"}, {"limit", "100"}});
    EXPECT_EQ(status(reply), 1) << toJSON(reply);
    std::vector<std::string> texts;
    for (const auto& message : dataOf(reply).value("message_detail_list", Value::array())) {
      texts.push_back(message.value("content", ""));
    }
    std::reverse(texts.begin(), texts.end());
    return texts;
  }
  std::string unreadMessages(const std::string& token) const {
    return dataOf(server.postAs(token, "SjUserCenter", "get_new_notify", Value::object())).value("new_message", "");
  }

  SampleServerProcess server;
  std::string xiaoming;
  std::string aqing;
  std::string lin;
  std::string luna;
};

// One of the sample set's conversations, deleted by one side, then written
// into again by the other, or by the deleter anew as the app starts a chat
// with someone not in its list, or by the deleter into it by its id.
struct Deletion {
  // Letters and digits only: the test's name.
  const char* name;
  const char* what;
  // Sample users: the deleter, the other side, and who writes after.
  int deleter;
  int other;
  std::string listId;
  int writer;
  const char* act;
  Value fields;
  // Messages to the deleter wait unread in it: the deletion hides them, and
  // they no longer count.
  bool unreadWaiting;
};

const std::vector<Deletion>& deletions() {
  static const std::vector<Deletion> all = {
      {"AqingsWithXiaoming", "阿青 deletes hers with 小明, he writes into it", 2, 1, "1", 1, "message_send",
       {{"list_id", "1"}}, false},
      {"XiaomingsWithLuna", "小明 deletes his with Luna_摄影, whose message he has not read, then writes to her anew", 1,
       4, "2", 1, "message_create", {{"to_user_id", "4"}}, true},
      {"LinsWithXiaoming", "林间拍客 deletes his with 小明, then writes into it by its id", 3, 1, "3", 3, "message_send",
       {{"list_id", "3"}}, false},
      {"XiaomingsWithLinUnread", "小明 deletes his with 林间拍客, whose last message he has not read; 林间拍客 writes",
       1, 3, "3", 3, "message_send", {{"list_id", "3"}}, true},
  };
  return all;
}

class ConversationDeletionTest : public SampleServerConversationsTest,
                                 public ::testing::WithParamInterface<std::size_t> {
 protected:
  std::string tokenOf(int user) const {
    switch (user) {
      case 1:
        return xiaoming;
      case 2:
        return aqing;
      case 3:
        return lin;
      default:
        return luna;
    }
  }
};

TEST_P(ConversationDeletionTest, ADeletionIsTheDeletersAloneAndANewMessageBringsTheConversationBack) {
  const Deletion& c = deletions()[GetParam()];
  SCOPED_TRACE(c.what);
  const std::string deleter = tokenOf(c.deleter);
  const std::string other = tokenOf(c.other);
  const std::string writer = tokenOf(c.writer);
  const auto everyMessage = messagesIn(other, c.listId);
  ASSERT_FALSE(everyMessage.empty());
  const auto listed = listIdsOf(deleter);
  ASSERT_EQ(std::count(listed.begin(), listed.end(), c.listId), 1);
  const long long unreadInIt = std::stoll(rowOf(deleter, c.listId).value("new_message_count", "0"));
  ASSERT_EQ(unreadInIt > 0, c.unreadWaiting);
  const long long unreadBefore = std::stoll(unreadMessages(deleter));

  const Value deleted = server.postAs(deleter, "SjOther", "delMsgList", {{"listId", c.listId}});
  ASSERT_EQ(status(deleted), 1) << toJSON(deleted);

  const auto deletersList = listIdsOf(deleter);
  EXPECT_EQ(std::count(deletersList.begin(), deletersList.end(), c.listId), 0) << "gone from the deleter's list";
  EXPECT_EQ(std::stoll(unreadMessages(deleter)), unreadBefore - unreadInIt)
      << "none of the messages the deletion hid counts unread";
  const auto othersList = listIdsOf(other);
  EXPECT_EQ(std::count(othersList.begin(), othersList.end(), c.listId), 1) << "the other keeps it";
  EXPECT_EQ(messagesIn(other, c.listId), everyMessage) << "and every message";

  EXPECT_EQ(status(server.postAs(deleter, "SjOther", "delMsgList", {{"listId", c.listId}})), 1)
      << "deleted again: done already";
  EXPECT_EQ(messagesIn(other, c.listId), everyMessage);

  const std::string text = std::string("删除之后：") + c.what;
  Value fields = c.fields;
  fields["content"] = text;
  const Value sent = server.postAs(writer, "SjUserCenter", c.act, fields);
  ASSERT_EQ(status(sent), 1) << toJSON(sent);
  EXPECT_EQ(dataOf(sent).value("list_id", ""), c.listId) << "the same conversation goes on";

  const Value back = rowOf(deleter, c.listId);
  EXPECT_EQ(back.value("last_message", Value::object()).value("content", ""), text)
      << "back in the deleter's list with the new message: " << toJSON(back);
  if (c.writer != c.deleter) {
    EXPECT_EQ(back.value("new_message_count", ""), "1") << "the new message alone is unread";
    EXPECT_EQ(std::stoll(unreadMessages(deleter)), unreadBefore - unreadInIt + 1);
  }
  // Read by the deleter only now: reading marks what it shows read.
  EXPECT_EQ(messagesIn(deleter, c.listId), std::vector<std::string>{text})
      << "what the deleter deleted stays deleted";
  auto whole = everyMessage;
  whole.push_back(text);
  EXPECT_EQ(messagesIn(other, c.listId), whole);
}

INSTANTIATE_TEST_SUITE_P(EachSampleConversation, ConversationDeletionTest,
                         ::testing::Range<std::size_t>(0, deletions().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           return std::string(deletions()[info.param].name);
                         });

// Someone not in a conversation deletes nothing of it; a deletion is kept
// with the world across a kill; a world kept before deletions were
// one-sided (no "deletedBy") opens with every conversation whole for both.
TEST_F(SampleServerConversationsTest, TheWorldKeepsWhoDeletedAConversationAndAnOlderWorldOpens) {
  const auto everyMessage = messagesIn(xiaoming, "1");
  const std::string world = server.worldText();
  const Value notHers = server.postAs(luna, "SjOther", "delMsgList", {{"listId", "1"}});
  EXPECT_EQ(status(notHers), 0);
  EXPECT_EQ(refusal(notHers), "会话不存在");
  EXPECT_EQ(server.worldText(), world) << "nothing changes";

  ASSERT_EQ(status(server.postAs(aqing, "SjOther", "delMsgList", {{"listId", "1"}})), 1);
  std::string problem;
  ASSERT_TRUE(server.restart(&problem, SIGKILL)) << problem;
  EXPECT_TRUE(listIdsOf(aqing).empty()) << "her one conversation stays deleted";
  EXPECT_EQ(messagesIn(xiaoming, "1"), everyMessage);

  const std::string path = server.dataDir() + "/world.json";
  auto kept = parseJSON(SampleServerProcess::fileText(path));
  ASSERT_TRUE(kept);
  for (auto& conversation : (*kept)["conversations"]) conversation.erase("deletedBy");
  std::ofstream(path, std::ios::trunc) << toJSON(*kept);
  ASSERT_TRUE(server.restart(&problem, SIGKILL)) << problem;
  EXPECT_EQ(listIdsOf(aqing), std::vector<std::string>{"1"});
  EXPECT_EQ(messagesIn(aqing, "1"), everyMessage);
  EXPECT_EQ(messagesIn(xiaoming, "1"), everyMessage);
}

// A partner writing a long stretch at once (POST /sample/write-messages):
// that many sends, numbered after the text, newest last, each unread; a
// count or users the control does not take change nothing.
TEST_F(SampleServerConversationsTest, WriteMessagesHasAPartnerWriteAStretchAtOnce) {
  // Read by 小明 first, so that only what comes now is unread.
  const auto before = messagesIn(xiaoming, "3");
  EXPECT_EQ(server.writeMessages("3", "1", 25, "山里"), "3") << "into the conversation the two have";
  auto after = before;
  for (int i = 1; i <= 25; ++i) after.push_back("山里" + std::to_string(i));
  EXPECT_EQ(messagesIn(lin, "3"), after);
  EXPECT_EQ(rowOf(xiaoming, "3").value("new_message_count", ""), "25");

  const std::string world = server.worldText();
  const struct {
    const char* from;
    const char* to;
    int count;
  } refused[] = {{"3", "1", 0}, {"3", "1", 10001}, {"3", "3", 2}, {"3", "99", 2}, {"", "1", 2}};
  for (const auto& r : refused) {
    SCOPED_TRACE(std::string(r.from) + " to " + r.to + ", " + std::to_string(r.count));
    EXPECT_EQ(server.writeMessages(r.from, r.to, r.count), "");
  }
  EXPECT_EQ(server.worldText(), world) << "nothing changes";
}

}  // namespace

}  // namespace SampleServerConversationsTests
