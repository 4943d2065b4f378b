// Filling records from server dictionaries.

#include <gtest/gtest.h>

#include "platform/store/ObjectStore.h"
#include "platform/store/ObjectStoreError.h"
#include "tests/platform/store/StoreTestSupport.h"

namespace {

using storetest::valuesOf;

class ObjectStoreImportTest : public storetest::ObjectStoreFixture {
 protected:
  // A parse failure is reported as a test failure and gives an empty Value, so the test keeps
  // running.
  static Value json(const char* text) {
    auto value = parseJSON(text);
    EXPECT_TRUE(value) << text;
    return value.value_or(Value());
  }
};

TEST_F(ObjectStoreImportTest, AttributesTakeTextAsItIsNumbersAsTheirDescriptionAndNoCollections) {
  struct Case {
    Value value;
    std::optional<std::string> expected;
  };
  // Expected stored text for each server value. Numbers keep their decimal form, booleans become 1
  // and 0, and null and collections give no value. Bytes become hex in groups of four bytes, e.g.
  // five bytes give "<0a1b2c3d 4e>".
  const Case cases[] = {
      {"text", "text"},
      {"", ""},
      {5, "5"},
      {-12, "-12"},
      {65.28, "65.28"},
      {true, "1"},
      {false, "0"},
      {nullptr, std::nullopt},
      // No stored text is the dump of a collection.
      {Value::array({1, 2}), std::nullopt},
      {Value::object({{"comment_me_list", 1}}), std::nullopt},
      {bytesValue({0x0a, 0x1b, 0x2c, 0x3d, 0x4e}), "<0a1b2c3d 4e>"},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh user with user_name "before", so an expected nullopt shows the import
    // cleared it rather than left it alone.
    const auto user = create("User", {{"user_id", "u"}, {"user_name", "before"}});
    Value values = Value::object();
    values["user_name"] = c.value;
    NSError error;
    ASSERT_TRUE(user->importValuesForKeysWithObject(values, &error)) << error.description();
    EXPECT_EQ(user->valueForKey("user_name"), c.expected) << toJSON(c.value);
    EXPECT_EQ(user->valueForKey("user_id"), "u") << "an absent key leaves its attribute";
  }
}

TEST_F(ObjectStoreImportTest, NestedDictionariesAndArraysBecomeRelatedRecords) {
  // group_id is the number 7 and must be found as the text "7". unknown_key matches no attribute
  // and is ignored. The string inside photo_list is not a dictionary and is skipped, leaving two
  // photos.
  const Value work = json(R"({
    "group_id": 7, "group_name": "春天", "unknown_key": "ignored",
    "group_data": {"group_id": "7", "comment_count": 2},
    "photo_list": [
      {"photo_id": "p1", "photo_data": {"photo_id": "p1", "digg_count": 4}},
      "not a record",
      {"photo_id": 2, "photo_url": null}
    ],
    "user_info": {"user_id": 9, "user_name": null}
  })");
  auto group = ObjectStore::createEntity("Group");
  ASSERT_TRUE(group->importValuesForKeysWithObject(work));
  // The group is let go and the store reopened, so every related record checked below is read from
  // the file.
  group.reset();
  save();
  reopen();

  group = ObjectStore::findFirstByAttribute_withValue("Group", "group_id", "7");
  ASSERT_TRUE(group);
  EXPECT_EQ(group->valueForKey("group_name"), "春天");
  ASSERT_TRUE(group->relatedObject("group_data"));
  EXPECT_EQ(group->relatedObject("group_data")->valueForKey("comment_count"), "2");
  const auto photos = group->relatedObjects("photo_list");
  EXPECT_EQ(valuesOf(photos, "photo_id"), (std::vector<std::string>{"p1", "2"}));
  ASSERT_EQ(photos.size(), 2u);
  ASSERT_TRUE(photos[0]->relatedObject("photo_data"));
  EXPECT_EQ(photos[0]->relatedObject("photo_data")->valueForKey("digg_count"), "4");
  // The second photo had no photo_data key, so it has no counters record.
  EXPECT_EQ(photos[1]->relatedObject("photo_data"), nullptr);
  EXPECT_EQ(photos[1]->valueForKey("photo_url"), std::nullopt);
  const auto user = group->relatedObject("user_info");
  ASSERT_TRUE(user);
  EXPECT_EQ(user->valueForKey("user_id"), "9");
  EXPECT_EQ(user->valueForKey("user_name"), std::nullopt);
}

// Re-importing replaces the old photos and their photo_data: they are deleted, not just unlinked.
// A null group_data deletes it too. The old user u1 stays as a record, with u2 linked in its
// place.
TEST_F(ObjectStoreImportTest, ImportingAgainReplacesOwnedRecordsAndKeepsOthers) {
  auto group = ObjectStore::createEntity("Group");
  ASSERT_TRUE(group->importValuesForKeysWithObject(json(R"({
    "group_id": "g1",
    "photo_list": [{"photo_id": "p1", "photo_data": {"digg_count": 1}}, {"photo_id": "p2"}],
    "user_info": {"user_id": "u1"}, "group_data": {"comment_count": 1}
  })")));
  save();

  ASSERT_TRUE(group->importValuesForKeysWithObject(json(R"({
    "photo_list": [{"photo_id": "p9"}], "user_info": {"user_id": "u2"}, "group_data": null
  })")));
  // check runs before the save and again after save and reopen, so replacements must hold both in
  // memory and in the file.
  const auto check = [&] {
    EXPECT_EQ(valuesOf(group->relatedObjects("photo_list"), "photo_id"), (std::vector<std::string>{"p9"}));
    EXPECT_EQ(valuesOf(ObjectStore::findAll("Photo"), "photo_id"), (std::vector<std::string>{"p9"}))
        << "replaced photos are deleted with their counters";
    EXPECT_TRUE(ObjectStore::findAll("PhotoData").empty());
    EXPECT_TRUE(ObjectStore::findAll("GroupData").empty()) << "null empties the relation";
    EXPECT_EQ(group->relatedObject("user_info")->valueForKey("user_id"), "u2");
    EXPECT_EQ(valuesOf(ObjectStore::findAll("User"), "user_id"), (std::vector<std::string>{"u1", "u2"}))
        << "a nullify relation's old record stays";
  };
  check();
  save();
  group.reset();
  reopen();
  group = ObjectStore::findFirst("Group");
  ASSERT_TRUE(group);
  check();
}

// A dictionary given for the to-many, an array for the to-one, and text for group_data are each
// skipped, and the existing links stay.
TEST_F(ObjectStoreImportTest, ValuesOfTheWrongShapeAreSkipped) {
  auto group = ObjectStore::createEntity("Group");
  ASSERT_TRUE(group->importValuesForKeysWithObject(
      json(R"({"group_id": "g1", "photo_list": [{"photo_id": "p1"}], "user_info": {"user_id": "u1"}})")));

  ASSERT_TRUE(group->importValuesForKeysWithObject(
      json(R"({"photo_list": {"photo_id": "p2"}, "user_info": [{"user_id": "u2"}], "group_data": "text"})")));
  EXPECT_EQ(valuesOf(group->relatedObjects("photo_list"), "photo_id"), (std::vector<std::string>{"p1"}));
  EXPECT_EQ(group->relatedObject("user_info")->valueForKey("user_id"), "u1");
  EXPECT_EQ(group->relatedObject("group_data"), nullptr);

  // A top-level array, string, null or number is refused with ObjectStoreImportError. group_id
  // stays g1, so a refused import changes nothing.
  for (const char* notADictionary : {R"([{"group_id": "g2"}])", R"("g2")", "null", "3"}) {
    NSError error;
    EXPECT_FALSE(group->importValuesForKeysWithObject(json(notADictionary), &error)) << notADictionary;
    EXPECT_EQ(error.code, ObjectStoreImportError) << notADictionary;
  }
  EXPECT_EQ(group->valueForKey("group_id"), "g1");
}

}  // namespace
