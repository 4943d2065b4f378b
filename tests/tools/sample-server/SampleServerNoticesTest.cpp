// The built sample server's notices name who acted (user_info) and the owner
// of the work each one shows below its text (source_user_info): for a
// mention the work's author, whoever wrote the mention and whoever reads it;
// for a comment on one's work or a like of it, the reader.

#include <gtest/gtest.h>

#include <string>

#include "tests/app/base/server/SampleServerProcess.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace SampleServerNoticesTests {

namespace {

constexpr auto status = SampleServerProcess::statusOf;
constexpr auto dataOf = SampleServerProcess::dataOf;

struct List {
  const char* act;
  // The key its entries come under.
  const char* key;
  // Whether every notice of it is about the reader's own works.
  bool readersWorks;
};
constexpr List kLists[] = {{"at_me_list", "at_me_list", false},
                           {"comment_me_list", "comment_me_list", true},
                           {"digg_me_list", "comment_me_list", true}};

class SampleServerNoticesTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string problem;
    ASSERT_TRUE(server.start(&problem)) << problem;
  }

  std::string tokenOf(int user) const { return server.tokenOfSampleUser(user); }
  Value notices(const std::string& token, const List& list) const {
    const Value page = dataOf(server.postAs(token, "SjUserCenter", list.act, {{"page", "1"}, {"limit", "50"}}));
    return page.value(list.key, Value::array());
  }
  // The author of a work, as its detail page reads.
  std::string authorOf(const std::string& token, const std::string& work) const {
    const Value detail = dataOf(server.postAs(token, "SjSqu", "detail", {{"group_id", work}}));
    return detail.value("user_info", Value::object()).value("user_id", "");
  }

  SampleServerProcess server;
};

TEST_F(SampleServerNoticesTest, ANoticeNamesTheOwnerOfTheWorkItShows) {
  // 林间拍客 mentions 阿青 in a comment on 小明's work: writer, owner and
  // reader are three people.
  ASSERT_EQ(status(server.postAs(tokenOf(3), "SjSqu", "add_comment",
                                 {{"source_id", "5"}, {"to_uid", "0"}, {"content", "@阿青 这张你也来看看"}})),
            1);
  const struct {
    int reader;
    const char* act;
    const char* content;
    const char* actor;
    const char* owner;
  } named[] = {
      {2, "at_me_list", "#人像# 逆光里的阿青 @阿青", "Luna_摄影", "Luna_摄影"},
      {2, "at_me_list", "@阿青 这张你也来看看", "林间拍客", "小明"},
      {1, "at_me_list", "#森林# 午后的溪流，和 @小明 一起拍的", "林间拍客", "林间拍客"},
      {1, "at_me_list", "谢谢 @小明", "阿青", "阿青"},
      // A mention in a comment on the reader's own work: the reader owns it.
      {4, "at_me_list", "拍得真好 @Luna_摄影", "阿青", "Luna_摄影"},
      {1, "comment_me_list", "第二张构图很棒", "老周的胶片", "小明"},
  };
  for (const auto& c : named) {
    SCOPED_TRACE(std::to_string(c.reader) + " " + c.act + " " + c.content);
    const List& list = std::string(c.act) == "at_me_list" ? kLists[0] : kLists[1];
    int found = 0;
    for (const auto& notice : notices(tokenOf(c.reader), list)) {
      if (notice.value("content", "") != c.content) continue;
      ++found;
      EXPECT_EQ(notice.value("user_info", Value::object()).value("user_name", ""), c.actor);
      EXPECT_EQ(notice.value("source_user_info", Value::object()).value("user_name", ""), c.owner);
    }
    EXPECT_EQ(found, 1);
  }

  // Every notice of every list of the first users: the owner is the work's author.
  for (int reader = 1; reader <= 6; ++reader) {
    const std::string token = tokenOf(reader);
    ASSERT_FALSE(token.empty());
    for (const auto& list : kLists) {
      SCOPED_TRACE(std::to_string(reader) + " " + list.act);
      for (const auto& notice : notices(token, list)) {
        const std::string work = notice.value("source", Value::object())
                                     .value("source_content", Value::object())
                                     .value("source_id", "");
        const std::string owner = notice.value("source_user_info", Value::object()).value("user_id", "");
        EXPECT_EQ(owner, authorOf(token, work)) << toJSON(notice);
        if (list.readersWorks) {
          EXPECT_EQ(owner, std::to_string(reader)) << toJSON(notice);
        }
      }
    }
  }
}

}  // namespace

}  // namespace SampleServerNoticesTests
