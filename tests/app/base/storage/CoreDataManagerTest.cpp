// The app's records in the object store: replace by key, single records
// updated in place, child ids, and what survives a reopen.

#include "app/base/storage/CoreDataManager.h"

#include <gtest/gtest.h>

#include "platform/store/ObjectStore.h"
#include "tests/app/base/AppTestSupport.h"

namespace {

// Builds one work record with mixed value kinds: uid as a number (7), digg_count as text ("5"),
// group_descr as null. Its children group_data, user_data and each photo_data carry no id of their
// own, so the tests can check that import copies the parent's group_id, user_id or photo_id into
// them.
Value work(const std::string& groupId, const std::string& name) {
  return {{"group_id", groupId},
          {"group_name", name},
          {"uid", 7},
          {"group_descr", nullptr},
          {"group_data", {{"comment_count", 3}, {"digg_count", "5"}}},
          {"user_info", {{"user_id", "7"}, {"user_name", "小明"}, {"user_data", {{"photo_count", 12}}}}},
          {"photo_list",
           {{{"photo_id", "p1"}, {"photo_url", "/w/1.jpg"}, {"photo_data", {{"digg_count", 1}}}},
            {{"photo_id", "p2"}, {"photo_url", "/w/2.jpg"}, {"photo_data", {{"digg_count", 2}}}}}}};
}

// Each test gets a freshly opened store from SetUp, and TearDown closes it, so records never pass
// from one test to the next.
class CoreDataManagerTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    NSError error;
    ASSERT_TRUE(CoreDataManager::setupCoreDataStack(&error)) << error.description();
  }
  void TearDown() override {
    CoreDataManager::cleanUp();
    AppTest::TearDown();
  }
  // Lets saves asked for without waiting run, closes the store and opens it again.
  static void reopen() {
    settle();
    // Closing before settle() has run could lose saves that were asked for but not yet run, and
    // the test after a reopen would then fail for that reason alone.
    CoreDataManager::cleanUp();
    // An ASSERT inside this helper ends only reopen, not the calling test, so a failed reopen
    // shows up as later failures in the test.
    ASSERT_TRUE(CoreDataManager::setupCoreDataStack());
  }
  // Counts records straight from the object store, without CoreDataManager, so duplicates or
  // orphaned children that its getters would hide still show.
  static std::size_t count(const char* entity) { return ObjectStore::findAll(entity).size(); }
};

TEST_F(CoreDataManagerTest, ModelHoldsTheTwelveEntities) {
  const auto model = CoreDataManager::managedObjectModel();
  ASSERT_TRUE(model);
  // Both this list and the total of 12 below must change when an entity is added to the model.
  for (const char* entity : {"AccountEntity", "GroupEntity", "GroupDataEntity", "PhotoEntity", "PhotoDataEntity",
                             "UserInfoEntity", "UserDataEntity", "UserLocationEntity", "UnreadCountEntity",
                             "NewNotificationEntity", "InterestEntity", "InterestPeopleEntity"}) {
    EXPECT_NE(model->entityNamed(entity), nullptr) << entity;
  }
  EXPECT_EQ(model->entities().size(), 12u);
}

TEST_F(CoreDataManagerTest, AddingAWorkImportsItAndFixesTheChildIds) {
  CoreDataManager::addGroupEntity(work("g1", "老街"));
  const auto group = CoreDataManager::getGroupEntityWithGroupID("g1");
  ASSERT_TRUE(group);
  EXPECT_EQ(group->valueForKey("group_name"), "老街");
  // The number 7 is read back as the text "7", and a null input is stored as absent rather than as
  // a text form of null.
  EXPECT_EQ(group->valueForKey("uid"), "7");
  EXPECT_EQ(group->valueForKey("group_descr"), std::nullopt);
  // The input's group_data has no group_id; "g1" here comes from the parent work.
  EXPECT_EQ(group->relatedObject("group_data")->valueForKey("group_id"), "g1");
  EXPECT_EQ(group->relatedObject("group_data")->valueForKey("comment_count"), "3");
  const auto user = group->relatedObject("user_info");
  EXPECT_EQ(user->relatedObject("user_data")->valueForKey("user_id"), "7");
  const auto photos = group->relatedObjects("photo_list");
  ASSERT_EQ(photos.size(), 2u);
  EXPECT_EQ(photos[0]->valueForKey("photo_url"), "/w/1.jpg");
  EXPECT_EQ(photos[1]->relatedObject("photo_data")->valueForKey("photo_id"), "p2");
}

TEST_F(CoreDataManagerTest, ReAddingAWorkReplacesItAndItsChildren) {
  CoreDataManager::addGroupEntity(work("g1", "first"));
  CoreDataManager::addGroupEntity(work("g2", "other"));
  CoreDataManager::addGroupEntity(work("g1", "second"));
  // Had the first g1's children stayed behind as orphans, there would be 3 GroupDataEntity and 6
  // PhotoEntity records instead of 2 and 4.
  EXPECT_EQ(count("GroupEntity"), 2u);
  EXPECT_EQ(CoreDataManager::getGroupEntityWithGroupID("g1")->valueForKey("group_name"), "second");
  EXPECT_EQ(count("GroupDataEntity"), 2u);
  EXPECT_EQ(count("PhotoEntity"), 4u);
}

TEST_F(CoreDataManagerTest, WorksWithoutAKeyAreNotAdded) {
  // Each value has no usable key: no group_id, the text "(null)", null, an object, an empty
  // string, or no record at all. Adding each one twice checks that repeats also create nothing.
  for (const Value& keyless :
       {Value{{"group_name", "no id"}}, Value{{"group_id", "(null)"}}, Value{{"group_id", nullptr}},
        Value{{"group_id", {{"id", 1}}}}, Value{{"group_id", ""}}, Value("not a record"), Value(nullptr)}) {
    CoreDataManager::addGroupEntity(keyless);
    CoreDataManager::addGroupEntity(keyless);
  }
  CoreDataManager::addUserInfoEntity(Value{{"user_name", "no id"}});
  CoreDataManager::addInterestPeopleEntity(Value{{"user_name", "no id"}});
  EXPECT_EQ(count("GroupEntity"), 0u);
  EXPECT_EQ(count("UserInfoEntity"), 0u);
  EXPECT_EQ(count("InterestPeopleEntity"), 0u);
}

TEST_F(CoreDataManagerTest, AWorkWithoutChildrenIsStoredWithoutThem) {
  // A work with only its key must import without error and get no empty child records.
  CoreDataManager::addGroupEntity(Value{{"group_id", "g3"}});
  const auto group = CoreDataManager::getGroupEntityWithGroupID("g3");
  ASSERT_TRUE(group);
  EXPECT_EQ(group->relatedObject("group_data"), nullptr);
  EXPECT_EQ(group->relatedObject("user_info"), nullptr);
  EXPECT_TRUE(group->relatedObjects("photo_list").empty());
}

TEST_F(CoreDataManagerTest, SavedRecordsSurviveAReopen) {
  CoreDataManager::addGroupEntity(work("g1", "老街"));
  // is_follow is given as the number 1, and its check after the reopen expects the text "1".
  CoreDataManager::addUserInfoEntity(Value{{"user_id", "9"}, {"user_name", "阿青"}, {"is_follow", 1}});
  CoreDataManager::addInterestEntity(
      Value{{"interest_name", "街拍"}, {"interest_url", "/i/1.jpg"}, {"interest_people", {{{"user_id", "3"}}}}});
  CoreDataManager::addInterestPeopleEntity(Value{{"user_id", "4"}, {"user_avatar", "/a/4.jpg"}});
  reopen();
  const auto group = CoreDataManager::getGroupEntityWithGroupID("g1");
  ASSERT_TRUE(group);
  EXPECT_EQ(group->relatedObjects("photo_list").size(), 2u);
  EXPECT_EQ(group->relatedObject("user_info")->valueForKey("user_name"), "小明");
  EXPECT_EQ(CoreDataManager::getUserInfoEntityWithUserId("9")->valueForKey("is_follow"), "1");
  const auto interest = CoreDataManager::getInterestEntityWithInterestName("街拍");
  ASSERT_TRUE(interest);
  EXPECT_EQ(interest->relatedObjects("interest_people").size(), 1u);
  const auto person = CoreDataManager::getInterestPeopleEntityWithUserId("4");
  ASSERT_TRUE(person);
  EXPECT_EQ(person->valueForKey("user_avatar"), "/a/4.jpg");
  // user_name was never given; a reopen must not turn that gap into stored text.
  EXPECT_EQ(person->valueForKey("user_name"), std::nullopt) << "absent, never \"(null)\"";
}

TEST_F(CoreDataManagerTest, NotificationCountersAreOneRecordReadableBeforeAnySave) {
  EXPECT_EQ(CoreDataManager::getNewNotificationEntity(), nullptr);
  CoreDataManager::addNewNotificationEntity(Value{
      {"new_followed", 3}, {"new_comment", "2"}, {"new_at", nullptr}, {"new_notify", {{"n", 5}}}, {"new_digg", 0}});
  auto counters = CoreDataManager::getNewNotificationEntity();
  ASSERT_TRUE(counters);
  // What is no number or text is kept as absent (read as 0), never "(null)" or a dump.
  const struct {
    const char* attribute;
    std::optional<std::string> expected;
  } cases[] = {{"fresh_followed", "3"},        {"fresh_comment", "2"}, {"fresh_at", std::nullopt},
               {"fresh_notify", std::nullopt}, {"fresh_digg", "0"},    {"fresh_message", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(counters->valueForKey(c.attribute), c.expected) << c.attribute;

  // A second add updates the single record: the count stays 1 and fresh_followed becomes "9".
  CoreDataManager::addNewNotificationEntity(Value{{"new_followed", 9}});
  EXPECT_EQ(count("NewNotificationEntity"), 1u);
  EXPECT_EQ(CoreDataManager::getNewNotificationEntity()->valueForKey("fresh_followed"), "9");

  reopen();
  // reopen runs every pending save first, so an empty result here shows that adding the counters
  // never asks for a save.
  EXPECT_EQ(CoreDataManager::getNewNotificationEntity(), nullptr) << "the counters are never saved on their own";
}

TEST_F(CoreDataManagerTest, TheAccountIsOneRecordUpdatedInPlace) {
  EXPECT_EQ(CoreDataManager::getAccountEntity(), nullptr);
  CoreDataManager::addAccountEntity(Value{{"user_id", "7"},
                                          {"user_name", "小明"},
                                          {"user_location", {{"province", "浙江"}, {"city", "杭州"}}},
                                          {"user_data", {{"photo_count", 12}}},
                                          {"unread_count", {{"at", 1}}}});
  // This add gives only user_intro; the checks after the reopen show that user_name and the
  // children from the first add are kept, so a partial record merges into the existing one rather
  // than replacing it.
  CoreDataManager::addAccountEntity(Value{{"user_intro", "街拍"}});
  reopen();
  EXPECT_EQ(count("AccountEntity"), 1u);
  const auto account = CoreDataManager::getAccountEntity();
  ASSERT_TRUE(account);
  EXPECT_EQ(account->valueForKey("user_name"), "小明");
  EXPECT_EQ(account->valueForKey("user_intro"), "街拍");
  EXPECT_EQ(account->relatedObject("user_location")->valueForKey("city"), "杭州");
  // The nested location, data and unread records get the account's user_id "7" even though none of
  // them gave one.
  EXPECT_EQ(account->relatedObject("user_location")->valueForKey("user_id"), "7");
  EXPECT_EQ(account->relatedObject("user_data")->valueForKey("user_id"), "7");
  EXPECT_EQ(account->relatedObject("unread_count")->valueForKey("user_id"), "7");
  // last_login_location was never given, so no empty child is made for it.
  EXPECT_EQ(account->relatedObject("last_login_location"), nullptr);
}

}  // namespace
