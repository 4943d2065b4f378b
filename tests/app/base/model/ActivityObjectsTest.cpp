// Records of activities: the activity, its participants, the feed banner,
// an activity work and a work group.

#include <gtest/gtest.h>

#include "app/base/model/ActivityContent.h"
#include "app/base/model/HuoDongGroup.h"
#include "app/base/model/HuoDongObject.h"
#include "app/base/model/SquareHD.h"
#include "platform/foundation/Settings.h"

namespace {

using Text = std::optional<std::string>;

// Tests how activity records are read from server dictionaries: HuoDongObject for an activity with
// its organiser and participants, SquareHD for a feed banner, ActivityContent for an activity
// work, and HuoDongGroup for a work group. Each test builds a Value in place, parses it and checks
// the fields. Numbers sent as numbers come back as text (31 as "31"), and keys that are missing or
// of the wrong kind leave fields empty, zero or false rather than failing. The ActivityContent
// tests swap the shared Settings' image host for each test and put it back afterwards, because
// image URLs are built from it.
TEST(HuoDongObjectTest, ReadsTheActivity) {
  // Server keys map to differently named fields: F_b_start_time and F_b_end_time fill the join
  // times, add_user_num the joined count, share_url the web URL.
  const auto activity = HuoDongObject::parseHuoDongWithDictionary(
      Value{{"user_id", "7"},
            {"activity_id", 31},
            {"title", "城市夜色"},
            {"F_start_time", "05-01"},
            {"F_end_time", "05-31"},
            {"F_b_start_time", "04-20"},
            {"F_b_end_time", "04-30"},
            {"add_user_num", 12},
            {"zp_num", "40"},
            {"content", ""},
            {"poster", "/act/31.jpg"},
            {"share_url", "https://share.example.test/a31"},
            {"details", "杭州"},
            {"actDetail", "https://detail.example.test/31"},
            {"userInfo", {{"user_id", "7"}, {"user_name", "主办方"}}},
            {"loginAndActRelation", "-2"},
            {"time_status", 1},
            {"status", "2"},
            {"is_check", true},
            {"add_user_list", {{{"userStatus", "-1"}, {"userInfo", {{"user_id", "9"}}}}, {{"userStatus", 1}}}}});
  // Each text field read beside what it should hold, checked in one loop with its name in the
  // failure.
  const struct {
    const char* name;
    Text actual;
    Text expected;
  } texts[] = {
      {"user_id", activity->user_id, "7"},
      {"activity_id", activity->activity_id, "31"},
      {"title", activity->title, "城市夜色"},
      {"start_time", activity->start_time, "05-01"},
      {"end_time", activity->end_time, "05-31"},
      {"join_start_time", activity->join_start_time, "04-20"},
      {"join_end_time", activity->join_end_time, "04-30"},
      {"joinedNumber", activity->joinedNumber, "12"},
      {"joinedPhotoNumber", activity->joinedPhotoNumber, "40"},
      {"detailContent", activity->detailContent, ""},
      {"postImageURL", activity->postImageURL, "/act/31.jpg"},
      {"webUrl", activity->webUrl, "https://share.example.test/a31"},
      {"address", activity->address, "杭州"},
      {"detailUrl", activity->detailUrl, "https://detail.example.test/31"},
      {"organiser", activity->user->userName, "主办方"},
  };
  for (const auto& t : texts) EXPECT_EQ(t.actual, t.expected) << t.name;
  // The relation sent as the text "-2" reads as not joined.
  EXPECT_EQ(activity->self_activityRelationship, ActivityRelationshipNotJoined);
  EXPECT_EQ(activity->time_status, 1);
  EXPECT_EQ(activity->status, 2);
  // A true is_check reads as 1.
  EXPECT_EQ(activity->is_check, 1);
  ASSERT_EQ(activity->joinedArray.size(), 2u);
  // userStatus "-1" sent as text reads as rejected, and the participant's userInfo fills its user.
  EXPECT_EQ(activity->joinedArray[0]->userStatus, ParticipantStatusRejected);
  EXPECT_EQ(activity->joinedArray[0]->user->user_id, "9");
  EXPECT_EQ(activity->joinedArray[1]->userStatus, ParticipantStatusPassed);
  // The second participant sends no userInfo yet still gets a user record.
  ASSERT_TRUE(activity->joinedArray[1]->user);
  // With no group list in the reply, the list stays empty.
  EXPECT_TRUE(activity->groupListArray.empty());
}

TEST(HuoDongObjectTest, RelationAndParticipantListEdges) {
  // Edge cases for the relation and the participant list, one reply each.
  const struct {
    const char* name;
    Value reply;
    ActivityRelationship relation;
    std::size_t joined;
  } cases[] = {
      {"relation as number", {{"loginAndActRelation", -2}}, -2, 0},
      {"relation absent", Value::object(), ActivityRelationshipPending, 0},
      {"relation joined", {{"loginAndActRelation", "1"}}, ActivityRelationshipJoined, 0},
      {"participants null", {{"add_user_list", nullptr}}, 0, 0},
      {"participants a dictionary", {{"add_user_list", {{"userStatus", 1}}}}, 0, 0},
      {"participants empty", {{"add_user_list", Value::array()}}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto activity = HuoDongObject::parseHuoDongWithDictionary(c.reply);
    // The number -2 gives the same relation as the text "-2"; a missing relation reads as pending,
    // and a participant list that is null, a dictionary or empty gives no participants.
    EXPECT_EQ(activity->self_activityRelationship, c.relation);
    EXPECT_EQ(activity->joinedArray.size(), c.joined);
    // The organiser record exists even for a reply without userInfo.
    ASSERT_TRUE(activity->user);
  }
}

TEST(SquareHDTest, BannerValuesComeFromTheSource) {
  // Banner values come only from the entry's `source` dictionary.
  const struct {
    const char* name;
    Value entry;
    Text activityId, title, postURL;
  } cases[] = {
      {"full",
       {{"app_row_table", "activity"},
        {"source", {{"activity_id", 31}, {"title", "城市夜色"}, {"app_poster", "/act/31.jpg"}}}},
       "31", "城市夜色", "/act/31.jpg"},
      {"no poster", {{"source", {{"activity_id", "31"}, {"title", nullptr}}}}, "31", "", "(null)"},
      {"no source", {{"app_row_table", "activity"}}, {}, {}, {}},
      {"source not a dictionary", {{"source", "31"}}, {}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto banner = SquareHD::parsesquareHDWithDictionary(c.entry);
    EXPECT_EQ(banner->activity_id, c.activityId);
    EXPECT_EQ(banner->title, c.title);
    // Without app_poster the URL reads as the text "(null)", while a null title reads as ""; with
    // no source, or one that is not a dictionary, all three stay unset.
    EXPECT_EQ(banner->postURL, c.postURL);
  }
}

class ActivityContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // `saved_` is filled when the fixture is built, before SetUp, so the copy starts from the
    // settings in force.
    Settings s = saved_;
    s.imageHost = "https://img.example.test";
    Settings::set(s);
  }
  // Restores the saved settings so later tests see the original image host.
  void TearDown() override { Settings::set(saved_); }

 private:
  Settings saved_ = Settings::shared();
};

TEST_F(ActivityContentTest, ReadsTheActivityWork) {
  const auto work = ActivityContent::parseActivityContentObjectWithDictionay(
      Value{{"userInfo", {{"user_id", "7"}}},
            {"content", "夜色"},
            {"title", "t"},
            {"ctime", "昨天"},
            {"act_title", "城市夜色"},
            {"act_group_id", 77},
            {"act_id", "31"},
            {"feed_id", "900"},
            {"group_data", {{"comment_count", 4}, {"digg_count", nullptr}, {"is_digged", "1"}}},
            {"works_list", {{{"act_img", "/act/w1.jpg"}}, {{"title", "no picture"}}, {{"act_img", ""}}}},
            {"share_url", "https://share.example.test/w77"}});
  EXPECT_EQ(work->user->user_id, "7");
  EXPECT_EQ(work->content, "夜色");
  EXPECT_EQ(work->time, "昨天");
  EXPECT_EQ(work->activity_Title, "城市夜色");
  // act_group_id sent as the number 77 reads as "77".
  EXPECT_EQ(work->groupID, "77");
  EXPECT_EQ(work->actID, "31");
  EXPECT_EQ(work->feedID, "900");
  EXPECT_EQ(work->commentCount, "4");
  // digg_count sent as null gives no like count.
  EXPECT_EQ(work->likeCount, std::nullopt) << "a null count is no count";
  // No ding count is sent at all, so it stays unset.
  EXPECT_EQ(work->dingCount, std::nullopt) << "a missing count is no count, shown as 0";
  // is_digged sent as "1" reads as true.
  EXPECT_TRUE(work->isDiged);
  // Of three works only the first has a non-empty act_img; its path is joined to the test's image
  // host and given a width suffix.
  EXPECT_EQ(work->imageUrlArray, std::vector<std::string>{"https://img.example.test//act/w1.jpg!w720.webp"});
  EXPECT_EQ(work->webURL, "https://share.example.test/w77");
  // Nothing in the reply fills the source ID.
  EXPECT_FALSE(work->sourceID);
}

TEST_F(ActivityContentTest, WithoutGroupDataOrWorks) {
  // An empty reply, and one whose group_data is text and whose works_list is a dictionary rather
  // than a list: no counts, no flag, no images.
  for (const Value& reply : {Value::object(), Value{{"group_data", "x"}, {"works_list", {{"act_img", "/a.jpg"}}}}}) {
    const auto work = ActivityContent::parseActivityContentObjectWithDictionay(reply);
    EXPECT_FALSE(work->commentCount);
    EXPECT_FALSE(work->likeCount);
    EXPECT_FALSE(work->dingCount);
    EXPECT_FALSE(work->isDiged);
    EXPECT_TRUE(work->imageUrlArray.empty());
  }
  // group_data as an empty dictionary still leaves the flag false.
  EXPECT_FALSE(ActivityContent::parseActivityContentObjectWithDictionay(Value{{"group_data", Value::object()}})->isDiged)
      << "a missing is_digged reads as the text (null), which is NO";
}

TEST(HuoDongGroupTest, ScalarsFromGroupInfoImagesFromWorkInfo) {
  // Scalars are read from groupInfo and images from the workInfo list.
  const auto group = HuoDongGroup::parseHuoDongGroupWithDictionary(
      Value{{"groupInfo",
             {{"feed_id", 900}, {"source_id", "77"}, {"digg_count", "5"}, {"is_digged", "1"}, {"is_dinged", true}}},
            {"workInfo", {{{"act_img", "/act/w1.jpg"}, {"title", "一"}}, {{"act_img", "/act/w2.jpg"}}}}});
  EXPECT_EQ(group->feed_id, "900");
  EXPECT_EQ(group->source_id, "77");
  EXPECT_EQ(group->digg_count, "5");
  EXPECT_FALSE(group->comment_count);
  // is_digged sent as "1" and is_dinged sent as true both read as 1; is_commented, not sent, is 0.
  EXPECT_EQ(group->is_digged, 1);
  EXPECT_EQ(group->is_dinged, 1);
  EXPECT_EQ(group->is_commented, 0);
  ASSERT_EQ(group->imageArray.size(), 2u);
  EXPECT_EQ(group->imageArray[0]->title, "一");
  EXPECT_EQ(group->imageArray[1]->image_url, "/act/w2.jpg");
  // The group's own image URL is not filled from workInfo.
  EXPECT_FALSE(group->act_imgURL);

  // workInfo as text gives no images, no feed ID and flags that sum to zero.
  const auto empty = HuoDongGroup::parseHuoDongGroupWithDictionary(Value{{"workInfo", "x"}});
  EXPECT_FALSE(empty->feed_id);
  EXPECT_EQ(empty->is_digged + empty->is_dinged + empty->is_commented + empty->is_reposted, 0);
  EXPECT_TRUE(empty->imageArray.empty());
}

}  // namespace
