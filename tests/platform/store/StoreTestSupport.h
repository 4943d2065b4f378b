#pragma once
// A small model and a scratch folder for the object-store tests, and a way to
// read what a store file holds through a connection of its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/store/NSManagedObjectContext.h"
#include "platform/store/NSManagedObjectModel.h"
#include "platform/store/NSPersistentStore.h"
#include "platform/store/ObjectStore.h"
#include "platform/store/SQLiteDatabase.h"

namespace storetest {

// A work with counters, ordered photos and a publisher; an interest with an
// unordered list of people. Children of a work go with it; people stay.
inline constexpr const char* kModelJSON = R"({"entities": [
  {"name": "Group", "attributes": ["group_id", "group_name", "descr"],
   "relationships": [
     {"name": "group_data", "destination": "GroupData", "deleteRule": "cascade"},
     {"name": "photo_list", "destination": "Photo", "toMany": true, "ordered": true, "deleteRule": "cascade"},
     {"name": "user_info", "destination": "User"}]},
  {"name": "GroupData", "attributes": ["group_id", "comment_count"]},
  {"name": "Photo", "attributes": ["photo_id", "photo_url"],
   "relationships": [{"name": "photo_data", "destination": "PhotoData", "deleteRule": "cascade"}]},
  {"name": "PhotoData", "attributes": ["photo_id", "digg_count"]},
  {"name": "User", "attributes": ["user_id", "user_name"]},
  {"name": "Interest", "attributes": ["interest_name"],
   "relationships": [{"name": "interest_people", "destination": "User", "toMany": true, "deleteRule": "nullify"}]}
]})";

inline std::shared_ptr<const NSManagedObjectModel> testModel() {
  NSError error;
  auto model = NSManagedObjectModel::modelWithValue(*parseJSON(kModelJSON), &error);
  EXPECT_TRUE(model) << error.description();
  return model;
}

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zavo-store-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    EXPECT_FALSE(path_.empty());
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string file(const std::string& name) const { return (std::filesystem::path(path_) / name).string(); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A second, independent context on the file: it sees only what was saved.
inline std::shared_ptr<NSManagedObjectContext> openSeparately(const std::string& path) {
  NSError error;
  auto store = NSPersistentStore::open(path, &error);
  EXPECT_TRUE(store) << error.description();
  return store ? NSManagedObjectContext::contextWithStore(store, testModel()) : nullptr;
}

// The values of one attribute over every saved record of an entity, sorted
// ("-" for an absent value).
inline std::vector<std::string> storedValues(const std::string& path, const std::string& entity,
                                             const std::string& attribute) {
  std::vector<std::string> values;
  if (auto context = openSeparately(path)) {
    for (const auto& record : context->findAll(entity)) {
      values.push_back(record->valueForKey(attribute).value_or("-"));
    }
  }
  std::sort(values.begin(), values.end());
  return values;
}

inline std::vector<std::string> valuesOf(const std::vector<std::shared_ptr<NSManagedObject>>& records,
                                         const std::string& attribute) {
  std::vector<std::string> values;
  for (const auto& record : records) {
    values.push_back(record->valueForKey(attribute).value_or("-"));
  }
  return values;
}

// Runs fixed SQL on the file through a connection of its own (to plant a
// trigger that makes a save fail part-way, for instance).
inline void executeSeparately(const std::string& path, const char* sql) {
  NSError error;
  auto db = SQLiteDatabase::open(path, &error);
  ASSERT_TRUE(db) << error.description();
  ASSERT_TRUE(db->execute(sql, &error)) << error.description();
}

// The default store on a scratch file, closed after each test.
class ObjectStoreFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = folder_.file("store.sqlite");
    open();
  }
  void TearDown() override { ObjectStore::cleanUp(); }

  void open() {
    NSError error;
    ASSERT_TRUE(ObjectStore::setupCoreDataStackWithStoreAtPath(path_, testModel(), &error)) << error.description();
  }
  void reopen() {
    ObjectStore::cleanUp();
    open();
  }
  void save() {
    NSError error;
    ASSERT_TRUE(ObjectStore::saveToPersistentStoreAndWait(&error)) << error.description();
  }

  static std::shared_ptr<NSManagedObject> create(const std::string& entity,
                                                 std::initializer_list<std::pair<const char*, const char*>> values) {
    auto record = ObjectStore::createEntity(entity);
    EXPECT_TRUE(record) << entity;
    for (const auto& [key, value] : values) {
      EXPECT_TRUE(record->setValue_forKey(std::string(value), key)) << entity << "." << key;
    }
    return record;
  }

  TempFolder folder_;
  std::string path_;
};

}  // namespace storetest
