// The built sample server dates a fresh world's activities from the day of
// its clock: the current ones run over that day and take sign-ups, the past
// one ended before it; as the clock moves on, sign-up closes and an activity
// that has ended moves to the past list.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/foundation/Value.h"
#include "tests/app/base/server/SampleServerProcess.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace SampleServerActivityDates {

namespace {

// 2030-03-10 12:00 Beijing time.
constexpr const char* kToday = "1899345600";
constexpr double kDay = 24 * 3600;

class SampleServerActivityDatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string problem;
    ASSERT_TRUE(server.start(&problem, {"--clock-at", kToday})) << problem;
    const auto session = server.signIn("13800000001", "sample1");
    ASSERT_TRUE(session);
    token = session->token;
  }
  // The activities of the current ("index") or past ("oldIndex") list, by title.
  std::map<std::string, Value> listed(const std::string& list) const {
    const Value reply = server.post("SjActivity", list, {{"access_token", token}, {"page", "1"}, {"limit", "50"}});
    std::map<std::string, Value> byTitle;
    const Value data = reply.is_object() ? reply.value("data", Value::object()) : Value::object();
    for (const auto& activity : data.value("act_list", Value::array())) byTitle[activity.value("title", "")] = activity;
    return byTitle;
  }

  SampleServerProcess server;
  std::string token;
};

TEST_F(SampleServerActivityDatesTest, ActivitiesAreDatedFromTheDayOfTheServersClock) {
  struct Case {
    const char* title;
    const char* list;
    const char* start;
    const char* end;
    const char* signUpEnd;
    int timeStatus;  // 1 while sign-up is open
    int status;      // 1 once over
  };
  const Case cases[] = {
      {"山野晨光", "index", "2030-03-08", "2030-04-09", "2030-03-25", 1, 0},
      {"城市夜色", "index", "2030-03-05", "2030-03-30", "2030-03-20", 1, 0},
      {"海岸线", "index", "2030-03-09", "2030-04-19", "2030-03-30", 1, 0},
      {"春日人像", "oldIndex", "2030-01-29", "2030-02-28", "2030-02-18", 0, 1},
  };
  const auto current = listed("index"), past = listed("oldIndex");
  for (const auto& c : cases) {
    const auto& list = std::string(c.list) == "index" ? current : past;
    ASSERT_TRUE(list.contains(c.title)) << c.title << " is not in " << c.list;
    const Value& activity = list.at(c.title);
    EXPECT_EQ(activity.value("F_start_time", ""), c.start) << c.title;
    EXPECT_EQ(activity.value("F_end_time", ""), c.end) << c.title;
    EXPECT_EQ(activity.value("F_b_end_time", ""), c.signUpEnd) << c.title;
    EXPECT_EQ(activity.value("time_status", -1), c.timeStatus) << c.title;
    EXPECT_EQ(activity.value("status", -1), c.status) << c.title;
  }
  EXPECT_FALSE(current.contains("春日人像"));
  EXPECT_FALSE(past.contains("山野晨光"));
}

TEST_F(SampleServerActivityDatesTest, AsTheClockMovesOnSignUpClosesAndAnEndedActivityIsPast) {
  const auto aqing = server.signIn("13800000002", "sample2");
  ASSERT_TRUE(aqing);
  // A day after 山野晨光's sign-up closed.
  ASSERT_TRUE(server.advanceClock(16 * kDay));
  EXPECT_EQ(listed("index").at("山野晨光").value("time_status", -1), 0);
  const Value late = server.post("SjActivity", "userAddAct", {{"access_token", aqing->token}, {"actID", "3"}});
  EXPECT_EQ(late.value("status", -1), 0) << toJSON(late);
  EXPECT_EQ(late.value("error_info", ""), "报名已截止") << toJSON(late);

  // A day after it ended.
  ASSERT_TRUE(server.advanceClock(15 * kDay));
  EXPECT_FALSE(listed("index").contains("山野晨光"));
  ASSERT_TRUE(listed("oldIndex").contains("山野晨光"));
  EXPECT_EQ(listed("oldIndex").at("山野晨光").value("status", -1), 1);
}

}  // namespace

}  // namespace SampleServerActivityDates
