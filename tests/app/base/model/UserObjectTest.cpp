// People records: reading rules, the user-list entry and archives.

#include "app/base/model/UserObject.h"

#include <gtest/gtest.h>

#include "app/base/model/ZavoFanObject.h"
#include "platform/foundation/NSKeyedArchiver.h"
#include "platform/foundation/NSKeyedUnarchiver.h"
#include "tests/platform/foundation/TempFolder.h"

namespace {

using Text = std::optional<std::string>;

// The "full" row shows the per-field rules. user_id 7 becomes "7", and the follow flags read "1"
// as true and 0 as false. Counters keep texts as given, so the literal "(null)" survives while a
// null photo_count gives none. userName follows the name rule, so 12345 gives none, while descr
// follows the plain rule, so 5 gives "5". Rows with no reply dictionary still yield a record with
// every text absent.
TEST(UserObjectTest, ReadsEachFieldByItsRule) {
  const struct {
    const char* name;
    Value reply;
    Text userName, descr, avatarURL, user_id;
    bool isFollowed, isFollow;
    Text following, followed, photos, activities;
  } cases[] = {
      {"full",
       {{"user_name", "小明"},
        {"descr", ""},
        {"user_avatar", "/a/7.jpg"},
        {"user_id", 7},
        {"is_followed", "1"},
        {"is_follow", 0},
        {"user_data",
         {{"following_count", 3}, {"followed_count", "10"}, {"photo_count", nullptr}, {"activity_count", "(null)"}}}},
       "小明", "", "/a/7.jpg", "7", true, false, "3", "10", {}, "(null)"},
      {"empty", Value::object(), {}, {}, {}, {}, false, false, {}, {}, {}, {}},
      {"not a dictionary", Value("user"), {}, {}, {}, {}, false, false, {}, {}, {}, {}},
      {"user_data not a dictionary", {{"user_id", "8"}, {"user_data", {1, 2}}}, {}, {}, {}, "8", false, false, {}, {}, {},
       {}},
      // A name that is not text names no one; no text holds the dump of a collection.
      {"a dictionary as the name, lists as texts",
       {{"user_name", {{"comment_me_list", 1}, {"at_me_list", 0}}},
        {"descr", {"x"}},
        {"user_avatar", Value::object()},
        {"user_id", 12}},
       {}, {}, {}, "12", false, false, {}, {}, {}, {}},
      {"a number as the name", {{"user_name", 12345}, {"descr", 5}}, {}, "5", {}, {}, false, false, {}, {}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto user = UserObject::parseUserObjectWithDitionay(c.reply);
    EXPECT_EQ(user->userName, c.userName);
    EXPECT_EQ(user->descr, c.descr);
    EXPECT_EQ(user->avatarURL, c.avatarURL);
    EXPECT_EQ(user->user_id, c.user_id);
    EXPECT_EQ(user->isFollowed, c.isFollowed);
    EXPECT_EQ(user->isFollow, c.isFollow);
    // No row sets isSelf or avatarData, whatever the reply holds; the archive test fills them in
    // by hand.
    EXPECT_FALSE(user->isSelf);
    EXPECT_FALSE(user->avatarData);
    // A counters record exists even when user_data is missing or is a list; only its texts are
    // absent then.
    ASSERT_TRUE(user->userdata);
    EXPECT_EQ(user->userdata->following_count, c.following);
    EXPECT_EQ(user->userdata->followed_count, c.followed);
    EXPECT_EQ(user->userdata->photo_count, c.photos);
    EXPECT_EQ(user->userdata->activity_count, c.activities);
  }
}

// The flags read as booleans. "1", "true", "yes", "Y" and " +01" are true, and so are the number
// 1, true and 2.5. "0", "00", "false", "no", "", null and an empty list are false.
TEST(UserObjectTest, FollowFlagsReadAsBooleans) {
  const struct {
    Value value;
    bool expected;
  } cases[] = {
      {"0", false},   {"1", true},     {1, true},      {"true", true}, {"yes", true}, {"false", false},
      {"no", false},  {" +01", true},  {"00", false},  {true, true},   {2.5, true},   {nullptr, false},
      {"Y", true},    {"", false},     {Value::array(), false},
  };
  for (const auto& c : cases) {
    // This table has no names, so the value's dump is printed to show which row failed.
    EXPECT_EQ(UserObject::parseUserObjectWithDitionay(Value{{"is_follow", c.value}})->isFollow, c.expected)
        << c.value.dump();
  }
  // A reply without the key reads as not following.
  EXPECT_FALSE(UserObject::parseUserObjectWithDitionay(Value::object())->isFollow);
}

// The person comes from the "userInfo" dictionary when there is one. Otherwise the entry itself is
// read as the user, so the top-level id "top" shows only without userInfo. cover_list comes back
// as an array in every row, and a non-list becomes an empty one.
TEST(ZavoFanObjectTest, PersonFromUserInfoOrTheEntryItself) {
  const Value covers = {{{"cover_url", "/c/1.jpg"}, {"group_id", "g1"}, {"table", "squ"}}};
  const struct {
    const char* name;
    Value entry;
    Text userId;
    std::size_t covers;
  } cases[] = {
      {"userInfo", {{"user_id", "top"}, {"userInfo", {{"user_id", "inner"}}}, {"cover_list", covers}}, "inner", 1},
      {"userInfo missing", {{"user_id", "top"}}, "top", 0},
      {"userInfo not a dictionary", {{"user_id", "top"}, {"userInfo", "x"}, {"cover_list", "x"}}, "top", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto fan = ZavoFanObject::parseWithDictionary(c.entry);
    EXPECT_EQ(fan->user->user_id, c.userId);
    ASSERT_TRUE(fan->cover_list.is_array());
    EXPECT_EQ(fan->cover_list.size(), c.covers);
    // groupID stays absent even though the cover carries a group_id, since covers are not read
    // into it.
    EXPECT_FALSE(fan->groupID);
  }
  // Covers stay raw dictionaries, so their keys are reached by subscript.
  EXPECT_EQ(ZavoFanObject::parseWithDictionary(Value{{"cover_list", covers}})->cover_list[0]["group_id"], "g1");
}

// Only the name, id, avatar URL, description and counters go into the archive. avatarData,
// isFollow and isSelf are set before archiving and still come back unset.
TEST(UserObjectArchiveTest, RoundTripKeepsTheArchivedFieldsOnly) {
  auto user = UserObject::parseUserObjectWithDitionay(
      Value{{"user_name", "小明"},
            {"user_id", "7"},
            {"user_avatar", "/a/7.jpg"},
            {"descr", "街拍"},
            {"is_follow", 1},
            {"user_data", {{"following_count", "3"}, {"followed_count", "4"}, {"photo_count", "12"}}}});
  user->avatarData = Bytes{1, 2, 3};
  user->isSelf = true;

  const auto data = NSKeyedArchiver::archivedDataWithRootObject(CodedObject(user));
  ASSERT_TRUE(data);
  // The archive bytes are searched as text, so each key is looked for in quotes.
  const std::string archive(data->begin(), data->end());
  for (const char* key : {"NAME", "NUM", "URL", "DESC", "USERDATA", "Uphoto_countRL"}) {
    EXPECT_NE(archive.find(std::string("\"") + key + "\""), std::string::npos) << key;
  }
  // The photo count is stored under "Uphoto_countRL" and not under its field name.
  EXPECT_EQ(archive.find("\"photo_count\""), std::string::npos);

  const auto restored = NSKeyedUnarchiver::unarchiveObjectWithData(*data)->objectOfClass<UserObject>();
  ASSERT_TRUE(restored);
  EXPECT_EQ(restored->userName, "小明");
  EXPECT_EQ(restored->user_id, "7");
  EXPECT_EQ(restored->avatarURL, "/a/7.jpg");
  EXPECT_EQ(restored->descr, "街拍");
  ASSERT_TRUE(restored->userdata);
  EXPECT_EQ(restored->userdata->following_count, "3");
  EXPECT_EQ(restored->userdata->followed_count, "4");
  EXPECT_EQ(restored->userdata->photo_count, "12");
  // The reply had no activity_count, so it stays absent instead of becoming an empty text.
  EXPECT_FALSE(restored->userdata->activity_count);
  EXPECT_FALSE(restored->avatarData);
  EXPECT_FALSE(restored->isFollow);
  EXPECT_FALSE(restored->isSelf);
}

// A record holding only a name restores with no id and a null counters record. Keys absent from
// the archive are left unset, not made into empty values.
TEST(UserObjectArchiveTest, MissingKeysStayAbsent) {
  auto bare = std::make_shared<UserObject>();
  bare->userName = "阿青";
  const auto restored = NSKeyedUnarchiver::unarchiveObjectWithData(
                            *NSKeyedArchiver::archivedDataWithRootObject(CodedObject(bare)))
                            ->objectOfClass<UserObject>();
  ASSERT_TRUE(restored);
  EXPECT_EQ(restored->userName, "阿青");
  EXPECT_FALSE(restored->user_id);
  EXPECT_EQ(restored->userdata, nullptr);

  // An archive holding the photo count under its field name restores none.
  auto counters = UserData::init();
  counters->photo_count = "12";
  const auto data = NSKeyedArchiver::archivedDataWithRootObject(CodedObject(counters));
  std::string text(data->begin(), data->end());
  // The key is swapped in the raw archive text and the rest stays intact. Unarchiving therefore
  // still gives a UserData, and only the count is lost.
  text.replace(text.find("Uphoto_countRL"), std::string("Uphoto_countRL").size(), "photo_count");
  const auto restoredCounters =
      NSKeyedUnarchiver::unarchiveObjectWithData(Bytes(text.begin(), text.end()))->objectOfClass<UserData>();
  ASSERT_TRUE(restoredCounters);
  EXPECT_FALSE(restoredCounters->photo_count);
}

// A vector of records is archived as a list to a file in a temporary folder. It reads back at full
// length and in order, as the third id shows.
TEST(UserObjectArchiveTest, ListsOfPeopleInAFile) {
  TempFolder folder;
  std::vector<std::shared_ptr<UserObject>> fans;
  for (const char* id : {"1", "2", "3"}) fans.push_back(UserObject::parseUserObjectWithDitionay(Value{{"user_id", id}}));
  // archiveRootObject_toFile reports success as a boolean, which is why it is asserted.
  ASSERT_TRUE(NSKeyedArchiver::archiveRootObject_toFile(CodedObject(fans), folder / "fansList.plist"));
  const auto restored =
      NSKeyedUnarchiver::unarchiveObjectWithFile(folder / "fansList.plist")->arrayOfObjectsOfClass<UserObject>();
  ASSERT_TRUE(restored);
  ASSERT_EQ(restored->size(), 3u);
  EXPECT_EQ((*restored)[2]->user_id, "3");
}

}  // namespace
