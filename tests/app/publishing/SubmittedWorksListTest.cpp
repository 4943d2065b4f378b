// What a list of works that some screen read tells of a lost submit
// (SubmittedWorks::toldByList): the sender 7's work "#人像# 作品" of one
// photo, the works noted before its first submit "b1" and "b2". Only a list
// ordered newest first says the work lies above those (made); only the first
// page of a list holding every work the submit could make says it is not
// there (not made); a list that orders otherwise tells only when the works
// noted were the whole list.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/publishing/SubmittedWorks.h"

namespace SubmittedWorksListTests {

namespace {

using SubmittedWorks::Told;

// The test's submit description is built from kText and kSender, and so are the default Entry
// fields and theWork; a listed work can be the lost one only when its owner and text equal these.
// The test passes the text as " " + kText + "\n" and still expects Made in several cases, so the
// padding around the text does not stop a match.
constexpr const char* kText = "#人像# 作品";
constexpr const char* kSender = "7";

// Square means the work has no activity; Activity3 means it is filed in activity "3". The test
// turns this into the optional activity passed to toldByList, and theWork turns it into the
// entry's activity field.
enum class Place { Square, Activity3 };

// One row of the list reply. entryValue turns it into the JSON object that the reply's feedList
// holds.
struct Entry {
  std::string id;
  std::string owner = kSender;
  std::string text = kText;
  // The activity it is filed in; "" the square.
  std::string activity;
};

// The sender's work as the lost submit would make it, where it goes.
Entry theWork(Place place) { return {"500", kSender, kText, place == Place::Activity3 ? "3" : ""}; }
// other makes a work by sender "8" with a different text and an id outside the noted "b1"/"b2". It
// is neither the lost work nor a marker of where the noted works begin.
Entry other(const std::string& id) { return {id, "8", "#风景# 别人的", ""}; }
// A work noted before the first submit.
Entry noted(const std::string& id) { return {id, "8", "#风景# 先前的", ""}; }

// One parameter row: the request that fetched the list (mod, act and the form that was sent), the
// entries in list order, the page count and whether the noted works were the whole list. The
// expected verdict also fixes the expected id: "500" for Made and empty otherwise.
struct ListCase {
  const char* name;
  Place place;
  const char* mod;
  const char* act;
  Value form;
  std::vector<Entry> entries;
  // The list's total_page.
  int pages;
  // The works noted before were the whole list.
  bool wholeBefore;
  Told told;
};

// gtest calls this PrintTo to show a failing parameter, so a failure names its case instead of
// dumping the struct's bytes.
void PrintTo(const ListCase& c, std::ostream* out) { *out << c.name; }

// Builds the form of an index list read. flagStyle picks the kind of list: the cases named Latest
// use "1", Hottest "14", Followed "9" and OwnWorks "5". page defaults to "1", the only page that
// can show a work is absent.
Value feed(const std::string& style, const std::string& page = "1") {
  return {{"access_token", "t"}, {"flagStyle", style}, {"page", page}, {"limit", "10"}};
}

// The cases are built once, on first call, in a function-local static. ValuesIn copies this vector
// when the suite is instantiated.
const std::vector<ListCase>& cases() {
  static const std::vector<ListCase> all = [] {
    const auto w = theWork(Place::Square);
    const auto wa = theWork(Place::Activity3);
    // Own-works lists: other_uid "7" is the sender, so a list without the work tells NotMade.
    // other_uid "8" is someone else's list, which can never tell.
    Value ownOf7 = feed("5");
    ownOf7["other_uid"] = "7";
    Value ownOf8 = feed("5");
    ownOf8["other_uid"] = "8";
    // act3 reads the activity that wa is filed in, so it can tell both ways. act4 reads a
    // different activity, whose list says nothing about this work.
    const Value act3 = {{"actId", "3"}, {"page", "1"}, {"limit", "18"}};
    const Value act4 = {{"actId", "4"}, {"page", "1"}, {"limit", "18"}};
    // A form with no page. The case LatestWithoutAPageIsTheFirst expects it to be read as page 1,
    // so a missing work there still means NotMade.
    const Value noPage = {{"flagStyle", "1"}};
    const auto S = Place::Square;
    const auto A = Place::Activity3;
    // The cases trace the rules. In a newest-first list o1, w, b1, the work w lies above noted b1,
    // so it is newer than the first submit: Made. In o1, b1, w it lies below b1, so it is an older
    // work: NotMade. On page 2 without it the work may sit on page 1: NotKnown. In w, o1 no noted
    // work is reached, so w's age is unproved: NotKnown.
    return std::vector<ListCase>{
        {"LatestAboveTheNoted", S, "SjIndex", "index", feed("1"), {other("o1"), w, noted("b1")}, 3, false, Told::Made},
        {"LatestNotAboveTheNoted", S, "SjIndex", "index", feed("1"), {other("o1"), noted("b1"), w}, 3, false,
         Told::NotMade},
        {"LatestWithoutAPageIsTheFirst", S, "SjIndex", "index", noPage, {noted("b1")}, 3, false, Told::NotMade},
        {"LatestNextPageAboveTheNoted", S, "SjIndex", "index", feed("1", "2"), {w, noted("b2")}, 3, false,
         Told::Made},
        {"LatestNextPageWithoutIt", S, "SjIndex", "index", feed("1", "2"), {other("o1"), noted("b2")}, 3, false,
         Told::NotKnown},
        {"LatestNotDownToTheNoted", S, "SjIndex", "index", feed("1"), {w, other("o1")}, 3, false, Told::NotKnown},
        {"LatestAnywhereWhenTheNotedWereAll", S, "SjIndex", "index", feed("1"), {other("o1"), w}, 3, true,
         Told::Made},
        {"LatestWholeWithoutItWhenTheNotedWereAll", S, "SjIndex", "index", feed("1"), {other("o1")}, 1, true,
         Told::NotMade},
        {"LatestWholeWithoutItWhenTheNotedWereNot", S, "SjIndex", "index", feed("1"), {other("o1")}, 1, false,
         Told::NotKnown},
        {"ANotedWorkOfTheSameTextIsNotIt", S, "SjIndex", "index", feed("1"), {{"b1", kSender, kText, ""}}, 3, false,
         Told::NotMade},
        {"AnotherSendersWork", S, "SjIndex", "index", feed("1"), {{"500", "8", kText, ""}, noted("b1")}, 3, false,
         Told::NotMade},
        {"HottestDoesNotOrderByAge", S, "SjIndex", "index", feed("14"), {w, noted("b1")}, 3, false, Told::NotKnown},
        {"HottestWithoutItDoesNotTell", S, "SjIndex", "index", feed("14"), {noted("b1")}, 3, false, Told::NotKnown},
        {"HottestAnywhereWhenTheNotedWereAll", S, "SjIndex", "index", feed("14"), {noted("b1"), w}, 3, true,
         Told::Made},
        {"FollowedAboveTheNoted", S, "SjIndex", "index", feed("9"), {w, noted("b1")}, 3, false, Told::Made},
        {"FollowedMayLackOwnWorks", S, "SjIndex", "index", feed("9"), {noted("b1")}, 3, false, Told::NotKnown},
        {"OwnWorks", S, "SjIndex", "index", feed("5"), {noted("b1")}, 3, false, Told::NotMade},
        {"OwnWorksByTheSendersId", S, "SjIndex", "index", ownOf7, {noted("b1")}, 3, false, Told::NotMade},
        {"AnotherPersonsWorks", S, "SjIndex", "index", ownOf8, {noted("b1")}, 3, false, Told::NotKnown},
        {"TheActivitysWorks", A, "SjActivity", "actWorks", act3, {wa, noted("b1")}, 3, false, Told::Made},
        {"TheActivitysWorksWithoutIt", A, "SjActivity", "actWorks", act3, {noted("b1")}, 3, false, Told::NotMade},
        {"AnotherActivitysWorks", A, "SjActivity", "actWorks", act4, {noted("b1")}, 3, false, Told::NotKnown},
        {"LatestForAnActivityWork", A, "SjIndex", "index", feed("1"), {wa, noted("b1")}, 3, false, Told::Made},
        {"ASquareWorkIsNotTheActivitys", A, "SjIndex", "index", feed("1"), {w, noted("b1")}, 3, false,
         Told::NotMade},
        {"AnActivityWorkIsNotTheSquares", S, "SjIndex", "index", feed("1"), {wa, noted("b1")}, 3, false,
         Told::NotMade},
        {"ASquareListOfAnotherCall", S, "SjSqu", "detail", feed("1"), {w, noted("b1")}, 3, true, Told::NotKnown},
    };
  }();
  // Returns the same static vector on every call, built on the first.
  return all;
}

// Shapes an Entry like a list row. app_row_table depends only on whether the entry has an
// activity. feed_id is "f" plus the id, while source.id carries the bare id, which is the "500"
// the test expects as made. The single image in dataList matches the one photo of the submit
// description.
Value entryValue(const Entry& entry) {
  Value entryJson = {{"feed_id", "f" + entry.id},
                     {"uid", entry.owner},
                     {"app_row_table", entry.activity.empty() ? "squgrouppic" : "activitygrouppic"},
                     {"source",
                      {{"id", entry.id},
                       {"act_id", entry.activity},
                       {"content", entry.text},
                       {"dataList", Value::array({{{"img_url", "/p.jpg"}}})}}}};
  return entryJson;
}

// Parameterised over ListCase. Each row runs TellsOnlyWhatTheListShows once.
class SubmittedWorksListTest : public ::testing::TestWithParam<ListCase> {};

// Wraps the case's entries in a successful reply (status 1) with total_page, turns it into an
// envelope for the case's mod/act, and asks toldByList about a one-photo submit by sender 7. The
// noted works are always "b1" and "b2".
TEST_P(SubmittedWorksListTest, TellsOnlyWhatTheListShows) {
  const ListCase& c = GetParam();
  Value list = Value::array();
  for (const auto& entry : c.entries) list.push_back(entryValue(entry));
  const Value reply = {{"status", 1}, {"data", {{"feedList", list}, {"total_page", c.pages}}}};
  // fromReplyTo must accept a status-1 reply. ASSERT_TRUE stops the test before *envelope is
  // dereferenced if it returns empty.
  const auto envelope = ReplyEnvelope::fromReplyTo(c.mod, c.act, reply);
  ASSERT_TRUE(envelope);
  const std::optional<std::string> activity =
      c.place == Place::Activity3 ? std::optional<std::string>("3") : std::nullopt;
  // The noted works plus the flag saying whether they were the whole list. The WhenTheNotedWereAll
  // cases let an unordered list or a single page tell.
  const SubmittedWorks::Before before{{"b1", "b2"}, c.wholeBefore};
  const auto read =
      SubmittedWorks::toldByList(c.mod, c.act, c.form, *envelope, {kSender, " " + std::string(kText) + "\n", 1},
                                 activity, before);
  EXPECT_EQ(read.told, c.told);
  // Checks the id as well as the verdict, so a Made verdict must come with the id it found.
  EXPECT_EQ(read.made, c.told == Told::Made ? "500" : "");
}

// Each instance is named after its case, so a failure reads as
// Lists/SubmittedWorksListTest.TellsOnlyWhatTheListShows/<name>.
INSTANTIATE_TEST_SUITE_P(Lists, SubmittedWorksListTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<ListCase>& info) { return info.param.name; });

// A reply with status 0 must tell NotKnown even though the noted list is empty and marked whole.
// Without that guard, an empty refused list could pass for a whole list that lacks the work.
TEST(SubmittedWorksListRefusalTest, ARefusedReadTellsNothing) {
  const Value reply = {{"status", 0}, {"error_info", "请先登录"}};
  const auto envelope = ReplyEnvelope::fromReplyTo("SjIndex", "index", reply);
  ASSERT_TRUE(envelope);
  // The {{}, true} Before has no noted ids and says they were the whole list.
  const auto read = SubmittedWorks::toldByList("SjIndex", "index", feed("1"), *envelope, {kSender, kText, 1},
                                               std::nullopt, {{}, true});
  EXPECT_EQ(read.told, Told::NotKnown);
}

}  // namespace

}  // namespace SubmittedWorksListTests
