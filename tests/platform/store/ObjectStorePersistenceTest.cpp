// What reaches the file and what does not: saves, reopening, failed saves and
// deletes with their delete rules.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "platform/foundation/Settings.h"
#include "platform/store/ObjectStore.h"
#include "platform/store/ObjectStoreError.h"
#include "tests/platform/store/StoreTestSupport.h"

namespace {

using storetest::storedValues;
using storetest::valuesOf;

class ObjectStorePersistenceTest : public storetest::ObjectStoreFixture {
 protected:
  // A work with counters, photos in the given order (each with counters) and
  // a publisher.
  std::shared_ptr<NSManagedObject> makeWork(const char* groupID, std::initializer_list<const char*> photoIDs,
                                            const std::shared_ptr<NSManagedObject>& publisher) {
    // Adds one Group and one GroupData, plus a Photo and a PhotoData for each id. Photos are
    // appended in the order given.
    auto group = create("Group", {{"group_id", groupID}, {"group_name", "work"}});
    auto counters = create("GroupData", {{"group_id", groupID}, {"comment_count", "3"}});
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions that
    // return void.
    EXPECT_TRUE(group->setRelatedObject("group_data", counters));
    for (const char* photoID : photoIDs) {
      auto photo = create("Photo", {{"photo_id", photoID}, {"photo_url", "/p.webp"}});
      EXPECT_TRUE(photo->setRelatedObject("photo_data", create("PhotoData", {{"photo_id", photoID}})));
      EXPECT_TRUE(group->addRelatedObject("photo_list", photo));
    }
    // publisher may be nullptr, which leaves user_info empty.
    EXPECT_TRUE(group->setRelatedObject("user_info", publisher));
    return group;
  }

  // Sorts the values so the checks do not depend on the order the records come in.
  static std::vector<std::string> names(const std::vector<std::shared_ptr<NSManagedObject>>& records,
                                        const char* attribute) {
    auto values = valuesOf(records, attribute);
    std::sort(values.begin(), values.end());
    return values;
  }
};

TEST_F(ObjectStorePersistenceTest, SavedRecordsWithRelationsSurviveReopening) {
  const auto user = create("User", {{"user_id", "u1"}, {"user_name", "小明"}});
  const auto other = create("User", {{"user_id", "u2"}});
  auto group = makeWork("g1", {"p3", "p1", "p2"}, user);
  // An empty std::string is stored as a value, distinct from nullopt.
  ASSERT_TRUE(group->setValue_forKey(std::string(), "descr"));
  auto interest = create("Interest", {{"interest_name", "风光"}});
  // other is listed twice on purpose. The reload must hold it only once.
  ASSERT_TRUE(interest->setRelatedObjects("interest_people", {other, user, other}));
  // The id is taken before the save and compared after reopen, so objectID must stay the same
  // across saving and loading.
  const auto groupID = group->objectID();
  save();
  group.reset();
  interest.reset();
  reopen();

  group = ObjectStore::findFirstByAttribute_withValue("Group", "group_id", "g1");
  ASSERT_TRUE(group);
  EXPECT_EQ(group->objectID(), groupID);
  EXPECT_FALSE(group->hasChanges());
  EXPECT_EQ(group->valueForKey("descr"), "") << "an empty text stays a value";
  ASSERT_TRUE(group->relatedObject("group_data"));
  EXPECT_EQ(group->relatedObject("group_data")->valueForKey("comment_count"), "3");
  ASSERT_TRUE(group->relatedObject("user_info"));
  EXPECT_EQ(group->relatedObject("user_info")->valueForKey("user_name"), "小明");

  const auto photos = group->relatedObjects("photo_list");
  EXPECT_EQ(valuesOf(photos, "photo_id"), (std::vector<std::string>{"p3", "p1", "p2"})) << "ordered as set";
  for (const auto& photo : photos) {
    ASSERT_TRUE(photo->relatedObject("photo_data"));
    EXPECT_EQ(photo->relatedObject("photo_data")->valueForKey("photo_id"), photo->valueForKey("photo_id"));
  }

  interest = ObjectStore::findFirst("Interest");
  ASSERT_TRUE(interest);
  EXPECT_EQ(names(interest->relatedObjects("interest_people"), "user_id"), (std::vector<std::string>{"u1", "u2"}))
      << "a record listed twice is kept once";
}

TEST_F(ObjectStorePersistenceTest, UnsavedChangesAreSeenAtOnceButNotKept) {
  const auto user = create("User", {{"user_id", "u1"}});
  auto kept = makeWork("g1", {"p1"}, user);
  ASSERT_TRUE(kept->setValue_forKey(std::string("old"), "group_name"));
  create("Group", {{"group_id", "g2"}});
  save();

  ASSERT_TRUE(kept->setValue_forKey(std::string("new"), "group_name"));
  // group_id is cleared. The expectation below shows valuesOf listing it as "-", which sorts
  // before "g3".
  ASSERT_TRUE(kept->setValue_forKey(std::nullopt, "group_id"));
  ASSERT_TRUE(kept->setRelatedObject("user_info", nullptr));
  ASSERT_TRUE(kept->setRelatedObjects("photo_list", {}));
  ObjectStore::findFirstByAttribute_withValue("Group", "group_id", "g2")->deleteEntity();
  create("Group", {{"group_id", "g3"}});

  EXPECT_TRUE(ObjectStore::defaultContext()->hasChanges());
  // In memory: g2 deleted, g1's id cleared, g3 new. The file still holds only g1 and g2.
  EXPECT_EQ(names(ObjectStore::findAll("Group"), "group_id"), (std::vector<std::string>{"-", "g3"}));
  EXPECT_EQ(ObjectStore::findFirstByAttribute_withValue("Group", "group_name", "new"), kept);
  EXPECT_EQ(storedValues(path_, "Group", "group_id"), (std::vector<std::string>{"g1", "g2"}))
      << "nothing reaches the file before a save";

  // kept is released so the reopen throws away every unsaved change.
  kept.reset();
  reopen();
  EXPECT_EQ(names(ObjectStore::findAll("Group"), "group_id"), (std::vector<std::string>{"g1", "g2"}));
  const auto group = ObjectStore::findFirstByAttribute_withValue("Group", "group_id", "g1");
  ASSERT_TRUE(group);
  EXPECT_EQ(group->valueForKey("group_name"), "old");
  EXPECT_TRUE(group->relatedObject("user_info"));
  EXPECT_EQ(group->relatedObjects("photo_list").size(), 1u);
}

TEST_F(ObjectStorePersistenceTest, FailedSaveLeavesTheFileAsItWasAndKeepsTheChanges) {
  struct Case {
    const char* where;
    const char* trigger;
  };
  // Attributes are written before deletes, so the second case fails after
  // every other statement of the save has run.
  const Case cases[] = {
      {"writing an attribute",
       "CREATE TRIGGER inject BEFORE INSERT ON attributes WHEN NEW.value = 'boom' "
       "BEGIN SELECT RAISE(ABORT, 'injected failure'); END"},
      {"deleting a record",
       "CREATE TRIGGER inject BEFORE DELETE ON records BEGIN SELECT RAISE(ABORT, 'injected failure'); END"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    // Each case opens its own store file, so a trigger from one case never reaches the other.
    storetest::TempFolder folder;
    const auto path = folder.file("failing.sqlite");
    NSError error;
    ASSERT_TRUE(ObjectStore::setupCoreDataStackWithStoreAtPath(path, storetest::testModel(), &error));
    auto group = makeWork("g1", {"p1"}, nullptr);
    ASSERT_TRUE(group->setValue_forKey(std::string("old"), "group_name"));
    create("Group", {{"group_id", "g2"}, {"group_name", "doomed"}});
    save();
    // The trigger is added after the first save, so only the later save meets it.
    storetest::executeSeparately(path, c.trigger);

    ASSERT_TRUE(group->setValue_forKey(std::string("new"), "group_name"));
    ASSERT_TRUE(group->addRelatedObject("photo_list", create("Photo", {{"photo_id", "p2"}, {"photo_url", "boom"}})));
    ObjectStore::findFirstByAttribute_withValue("Group", "group_id", "g2")->deleteEntity();
    create("Group", {{"group_id", "g3"}, {"group_name", "boom"}});

    EXPECT_FALSE(ObjectStore::saveToPersistentStoreAndWait(&error));
    EXPECT_EQ(error.domain, NSSQLiteErrorDomain);
    EXPECT_EQ(error.code, SQLITE_CONSTRAINT_TRIGGER) << error.description();
    // Sorted file contents: g2's "doomed" and g1's "old" are both still there, so neither the
    // rename nor the delete was kept.
    EXPECT_EQ(storedValues(path, "Group", "group_name"), (std::vector<std::string>{"doomed", "old"}));
    EXPECT_EQ(storedValues(path, "Photo", "photo_id"), (std::vector<std::string>{"p1"}));

    EXPECT_TRUE(ObjectStore::defaultContext()->hasChanges()) << "the changes wait for the next save";
    // In memory: g2 deleted, g1 renamed to "new", g3 added as "boom".
    EXPECT_EQ(names(ObjectStore::findAll("Group"), "group_name"), (std::vector<std::string>{"boom", "new"}));

    // With the trigger gone, the same context saves the changes it kept.
    storetest::executeSeparately(path, "DROP TRIGGER inject");
    save();
    EXPECT_EQ(storedValues(path, "Group", "group_name"), (std::vector<std::string>{"boom", "new"}));
    EXPECT_EQ(storedValues(path, "Photo", "photo_id"), (std::vector<std::string>{"p1", "p2"}));
    // Closes this case's store before its folder goes away at the end of the loop body.
    ObjectStore::cleanUp();
  }
}

TEST_F(ObjectStorePersistenceTest, CascadeDeleteTakesOwnedRecordsAndUnlinksTheRest) {
  const auto user = create("User", {{"user_id", "u1"}});
  // The returned groups are not held, so after reopen they exist only in the file.
  makeWork("g1", {"p1", "p2"}, user);
  makeWork("g2", {"p3"}, user);
  create("Interest", {{"interest_name", "人像"}})->addRelatedObject("interest_people", user);
  save();
  reopen();  // nothing in memory: links to deleted records must go from the file too

  // Deleting g1 deletes its GroupData and photos, and the photos' PhotoData with them. u1 is only
  // unlinked and stays.
  ObjectStore::findFirstByAttribute_withValue("Group", "group_id", "g1")->deleteEntity();
  EXPECT_EQ(names(ObjectStore::findAll("Photo"), "photo_id"), (std::vector<std::string>{"p3"}));
  EXPECT_EQ(names(ObjectStore::findAll("PhotoData"), "photo_id"), (std::vector<std::string>{"p3"}));
  EXPECT_EQ(names(ObjectStore::findAll("GroupData"), "group_id"), (std::vector<std::string>{"g2"}));
  EXPECT_EQ(names(ObjectStore::findAll("User"), "user_id"), (std::vector<std::string>{"u1"})) << "nullify keeps";
  save();
  reopen();
  EXPECT_EQ(storedValues(path_, "Photo", "photo_id"), (std::vector<std::string>{"p3"}));
  EXPECT_EQ(storedValues(path_, "PhotoData", "photo_id"), (std::vector<std::string>{"p3"}));
  EXPECT_EQ(storedValues(path_, "GroupData", "group_id"), (std::vector<std::string>{"g2"}));

  // Deleting the user clears g2's user_info and the interest's list. g2's photo stays, so nothing
  // is deleted back through the unlinked side.
  ObjectStore::findFirst("User")->deleteEntity();
  const auto work = ObjectStore::findFirstByAttribute_withValue("Group", "group_id", "g2");
  ASSERT_TRUE(work);
  EXPECT_EQ(work->relatedObject("user_info"), nullptr) << "unsaved delete already unlinks";
  EXPECT_EQ(work->relatedObjects("photo_list").size(), 1u) << "a nullify target does not cascade back";
  save();
  reopen();
  EXPECT_TRUE(storedValues(path_, "User", "user_id").empty());
  EXPECT_EQ(ObjectStore::findFirst("Group")->relatedObject("user_info"), nullptr);
  EXPECT_TRUE(ObjectStore::findFirst("Interest")->relatedObjects("interest_people").empty());
}

TEST_F(ObjectStorePersistenceTest, DeletingAnUnsavedRecordLeavesNoTrace) {
  auto group = makeWork("g1", {"p1"}, nullptr);
  group->deleteEntity();
  EXPECT_TRUE(group->isDeleted());
  EXPECT_FALSE(group->setValue_forKey(std::string("x"), "group_name")) << "a deleted record takes no change";
  save();
  EXPECT_FALSE(ObjectStore::defaultContext()->hasChanges());
  // photo_id is asked of every entity. No stored value of any kind means nothing was written.
  for (const char* entity : {"Group", "GroupData", "Photo", "PhotoData"}) {
    EXPECT_TRUE(ObjectStore::findAll(entity).empty()) << entity;
    EXPECT_TRUE(storedValues(path_, entity, "photo_id").empty()) << entity;
  }
}

TEST_F(ObjectStorePersistenceTest, NamedStoreLivesInTheApplicationSupportFolder) {
  // Put back for the tests that follow, also when an assertion ends this one.
  struct SettingsGuard {
    Settings previous = Settings::shared();
    ~SettingsGuard() { Settings::set(previous); }
  } guard;
  auto settings = guard.previous;
  // Points dataRoot into the test folder, so the named store is created under it.
  settings.dataRoot = folder_.path();
  Settings::set(settings);

  NSError error;
  ASSERT_TRUE(ObjectStore::setupCoreDataStackWithStoreNamed("Zavo.sqlite", storetest::testModel(), &error))
      << error.description();
  create("User", {{"user_id", "u1"}});
  save();
  // The store path is dataRoot plus "Library/Application Support/" plus the name.
  EXPECT_EQ(ObjectStore::defaultContext()->storePath(), folder_.file("Library/Application Support/Zavo.sqlite"));
  EXPECT_EQ(storedValues(folder_.file("Library/Application Support/Zavo.sqlite"), "User", "user_id"),
            (std::vector<std::string>{"u1"}));

  // An empty name, a parent folder, a path that climbs out, and a subfolder are all refused with
  // ObjectStoreOpenError.
  for (const char* name : {"", "..", "../Zavo.sqlite", "a/b.sqlite"}) {
    EXPECT_FALSE(ObjectStore::setupCoreDataStackWithStoreNamed(name, storetest::testModel(), &error)) << name;
    EXPECT_EQ(error.code, ObjectStoreOpenError) << name;
  }
}

TEST_F(ObjectStorePersistenceTest, WithoutAStoreNothingIsFoundAndSavesFail) {
  // "plain" is a regular file, so a store path inside it cannot be opened. The failure comes back
  // in the SQLite domain.
  std::ofstream(folder_.file("plain")) << "x";
  NSError error;
  EXPECT_FALSE(ObjectStore::setupCoreDataStackWithStoreAtPath(folder_.file("plain") + "/s.sqlite",
                                                              storetest::testModel(), &error));
  EXPECT_EQ(error.domain, NSSQLiteErrorDomain);

  // After cleanUp there is no context. Creating, finding and saving return nullptr or fail, and
  // the save reports ObjectStoreNotSetUpError.
  ObjectStore::cleanUp();
  EXPECT_EQ(ObjectStore::defaultContext(), nullptr);
  EXPECT_EQ(ObjectStore::createEntity("User"), nullptr);
  EXPECT_EQ(ObjectStore::findFirst("User"), nullptr);
  EXPECT_FALSE(ObjectStore::saveToPersistentStoreAndWait(&error));
  EXPECT_EQ(error.code, ObjectStoreNotSetUpError);
}

// Runs every kind of read, then checks that no statement is still open in the store's connection.
TEST_F(ObjectStorePersistenceTest, FindsAndLoadsLeaveNoReadOpen) {
  {
    const auto user = create("User", {{"user_id", "u1"}});
    auto group = makeWork("g1", {"p1", "p2"}, user);
    save();
  }
  // Every kind of read: by value, first of an entity, all of one, and the
  // loads that follow relations.
  const auto group = ObjectStore::findFirstByAttribute_withValue("Group", "group_id", "g1");
  ASSERT_TRUE(group);
  ASSERT_EQ(group->relatedObjects("photo_list").size(), 2u);
  ASSERT_TRUE(ObjectStore::findFirst("User"));
  ASSERT_EQ(ObjectStore::findAll("Photo").size(), 2u);
  EXPECT_FALSE(ObjectStore::findFirstByAttribute_withValue("Group", "group_id", "none"));

  // A read left open would pin the journal: another connection could not
  // fold it back into the file.
  sqlite3* other = nullptr;
  // A second, independent connection to the same file.
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  sqlite3_stmt* checkpoint = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(other, "PRAGMA wal_checkpoint(TRUNCATE)", -1, &checkpoint, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(checkpoint), SQLITE_ROW);
  // The first column of wal_checkpoint's result row is the busy flag. 0 means no reader blocked
  // the checkpoint.
  EXPECT_EQ(sqlite3_column_int(checkpoint, 0), 0) << "the checkpoint was blocked by a reader";
  sqlite3_finalize(checkpoint);
  sqlite3_close(other);
  // TRUNCATE mode empties the write-ahead log file on success, so its size must be 0.
  EXPECT_EQ(std::filesystem::file_size(path_ + "-wal"), 0u);
}

}  // namespace
