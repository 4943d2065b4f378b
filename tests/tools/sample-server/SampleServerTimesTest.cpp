// The built sample server writes its time texts against its own clock: a
// fresh world is dated from the moment it is made, what a call makes reads
// "刚刚" and ages as the clock moves on, a message reads the same in the list
// and in the chat, and a world kept in its folder reads its moments against
// the clock of the server that reads it later.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/foundation/Value.h"
#include "tests/app/base/server/SampleServerProcess.h"
#include "tests/platform/foundation/TempFolder.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace SampleServerTimes {

namespace {

// 2026-05-01 12:00 Beijing time.
constexpr double kMayDay = 1777608000;
constexpr double kMinute = 60;
constexpr double kHour = 3600;
constexpr double kDay = 24 * kHour;

Value dataOf(const Value& reply) { return reply.is_object() ? reply.value("data", Value::object()) : Value::object(); }

// What 小明 (user 1) reads of the sample world's times.
struct Reader {
  const SampleServerProcess& server;
  std::string token;

  Value call(const std::string& mod, const std::string& act, Value fields) const {
    fields["access_token"] = token;
    fields["page"] = "1";
    fields["limit"] = "50";
    return dataOf(server.post(mod, act, fields));
  }
  // Comments on work `groupId`; the reply's status.
  int comment(const std::string& groupId, const std::string& content) const {
    const Value reply = server.post("SjSqu", "add_comment",
                                    {{"access_token", token}, {"source_id", groupId}, {"content", content}, {"to_uid", "0"}});
    return reply.is_object() ? reply.value("status", -1) : -1;
  }
  // The time of the comment reading `content` under work `groupId`.
  std::string commentTime(const std::string& groupId, const std::string& content) const {
    for (const auto& entry : call("SjSqu", "comment_squ_list", {{"group_id", groupId}}).value("user_list", Value::array())) {
      if (entry.value("content", "") == content) return entry.value("create_format_time", "(no time)");
    }
    return "(no such comment)";
  }
  // The time of work `groupId` among user `uid`'s works, as the feed shows it.
  std::string workTime(const std::string& uid, const std::string& groupId) const {
    const Value feed = call("SjIndex", "index", {{"flagStyle", "5"}, {"other_uid", uid}});
    for (const auto& entry : feed.value("feedList", Value::array())) {
      if (entry.value("group_id", "") == groupId) return entry.value("publish_time", "(no time)");
    }
    return "(no such work)";
  }
  // The time of the conversation with 阿青 in the messages list, and of its
  // latest message in the chat.
  std::pair<std::string, std::string> conversationTimes() const {
    std::string listed = "(not listed)";
    for (const auto& entry : call("SjUserCenter", "message_list", {}).value("message_list", Value::array())) {
      if (entry.value("list_id", "") == "1") listed = entry.value("date", Value::object()).value("create_format_time", "");
    }
    const Value chat = call("SjUserCenter", "message_detail", {{"list_id", "1"}}).value("message_detail_list", Value::array());
    return {listed, chat.empty() ? "(no messages)" : chat.at(0).value("send_format_time", "")};
  }
};

Reader readerOf(const SampleServerProcess& server) {
  const auto session = server.signIn("13800000001", "sample1");
  return Reader{server, session ? session->token : ""};
}

std::string clockAt(double seconds) { return std::to_string(static_cast<long long>(seconds)); }

TEST(SampleServerTimesTest, AFreshWorldIsDatedFromTheMomentItIsMade) {
  const struct {
    const char* made;
    double at;
    // 老周's "欢迎！", nine days before the world.
    const char* nineDaysEarlier;
  } worlds[] = {
      {"2026-05-01 12:00", kMayDay, "04-22"},
      {"2030-03-10 12:00", 1899345600, "03-01"},
      {"2031-01-05 12:00", 1925352000, "2030-12-27"},
  };
  for (const auto& world : worlds) {
    SampleServerProcess server;
    std::string problem;
    ASSERT_TRUE(server.start(&problem, {"--clock-at", clockAt(world.at)})) << world.made << ": " << problem;
    const Reader reader = readerOf(server);
    EXPECT_EQ(reader.commentTime("1", "欢迎！"), world.nineDaysEarlier) << world.made;
    EXPECT_EQ(reader.workTime("4", "8"), "1小时前") << world.made;
    EXPECT_EQ(reader.conversationTimes(), std::make_pair(std::string("20分钟前"), std::string("20分钟前"))) << world.made;
  }
}

TEST(SampleServerTimesTest, WhatACallMakesAgesAsTheClockMovesOn) {
  SampleServerProcess server;
  std::string problem;
  ASSERT_TRUE(server.start(&problem, {"--clock-at", clockAt(kMayDay)})) << problem;
  const Reader reader = readerOf(server);
  ASSERT_EQ(reader.comment("4", "新评论"), 1);
  const auto aqing = server.signIn("13800000002", "sample2");
  ASSERT_TRUE(aqing);
  ASSERT_EQ(server.post("SjUserCenter", "message_send", {{"access_token", aqing->token}, {"list_id", "1"}, {"content", "新消息"}})
                .value("status", 0),
            1);

  const struct {
    double after;  // since the comment and the message were made
    const char* made;
    const char* sampleWork;  // work 8, made an hour before the world
  } steps[] = {
      {0, "刚刚", "1小时前"},
      {59, "刚刚", "1小时前"},
      {kMinute, "1分钟前", "1小时前"},
      {5 * kMinute, "5分钟前", "1小时前"},
      {3 * kHour + 5 * kMinute, "3小时前", "4小时前"},
      {23 * kHour + 59 * kMinute, "23小时前", "05-01"},
      {2 * kDay, "05-01", "05-01"},
      {365 * kDay, "2026-05-01", "2026-05-01"},
  };
  double now = 0;
  for (const auto& step : steps) {
    if (step.after > now) {
      ASSERT_TRUE(server.advanceClock(step.after - now));
      now = step.after;
    }
    EXPECT_EQ(reader.commentTime("4", "新评论"), step.made) << step.after << " s on";
    EXPECT_EQ(reader.conversationTimes(), std::make_pair(std::string(step.made), std::string(step.made)))
        << step.after << " s on: the list and the chat agree";
    EXPECT_EQ(reader.workTime("4", "8"), step.sampleWork) << step.after << " s on";
  }
}

// A world kept by an earlier server (these moments are what servers that
// dated every world from 2026-05-01 12:00 wrote) reads its moments against
// the clock of the server reading it.
TEST(SampleServerTimesTest, AKeptWorldReadsItsMomentsAgainstTheClockOfItsReader) {
  TempFolder kept;
  {
    SampleServerProcess writer;
    std::string problem;
    ASSERT_TRUE(writer.start(&problem, {"--clock-at", clockAt(kMayDay)})) << problem;
    const Reader reader = readerOf(writer);
    ASSERT_EQ(reader.comment("4", "留下的评论"), 1);
    std::filesystem::copy_file(writer.dataDir() + "/world.json", kept.path() + "/world.json");
  }
  SampleServerProcess later;
  std::string problem;
  ASSERT_TRUE(later.start(&problem, {"--data-dir", kept.path(), "--clock-at", clockAt(kMayDay + 3 * kHour)})) << problem;
  const Reader reader = readerOf(later);
  EXPECT_EQ(reader.commentTime("4", "留下的评论"), "3小时前");
  EXPECT_EQ(reader.workTime("4", "8"), "4小时前");
}

}  // namespace

}  // namespace SampleServerTimes
