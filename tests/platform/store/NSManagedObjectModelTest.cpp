/*
 * Tests building the managed object model three ways: from a JSON file, from a parsed value, and
 * from entity lists written in code. Each way either returns a model whose entities and
 * relationships can be looked up by name, or returns nothing and fills the NSError. A bad
 * description gives ObjectStoreModelInvalidError, and an unreadable or unparsable file gives
 * ObjectStoreModelFileError. The invalid-description cases also require the message to contain the
 * part at fault, and the file cases require it to contain the path.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/store/NSManagedObjectModel.h"
#include "platform/store/ObjectStoreError.h"
#include "tests/platform/store/StoreTestSupport.h"

namespace {

TEST(NSManagedObjectModelTest, ReadsEntitiesAndRelationsFromAFile) {
  storetest::TempFolder folder;
  const auto path = folder.file("Model.json");
  // The temporary stream is flushed and closed at the end of the statement, so the file is
  // complete before it is read.
  std::ofstream(path) << storetest::kModelJSON;

  NSError error;
  const auto model = NSManagedObjectModel::modelWithContentsOfFile(path, &error);
  ASSERT_TRUE(model) << error.description();
  // Six is the number of entities the shared test model declares.
  ASSERT_EQ(model->entities().size(), 6u);

  const auto* group = model->entityNamed("Group");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->attributes, (std::vector<std::string>{"group_id", "group_name", "descr"}));
  const auto* photos = group->relationshipNamed("photo_list");
  ASSERT_NE(photos, nullptr);
  EXPECT_EQ(photos->destinationEntity, "Photo");
  EXPECT_TRUE(photos->toMany);
  EXPECT_TRUE(photos->ordered);
  EXPECT_EQ(photos->deleteRule, NSDeleteRule::Cascade);

  const auto* publisher = group->relationshipNamed("user_info");
  ASSERT_NE(publisher, nullptr);
  EXPECT_FALSE(publisher->toMany);
  // user_info gives no rule of its own, and the message marks Nullify as the one used in that
  // case.
  EXPECT_EQ(publisher->deleteRule, NSDeleteRule::Nullify) << "the default rule";
  EXPECT_EQ(model->entityNamed("Nothing"), nullptr);
}

TEST(NSManagedObjectModelTest, BuildsInCodeWithTheSameChecks) {
  NSError error;
  // Each entity is a name, its attributes and its relationships. A relationship gives its name,
  // its destination entity, two flags and a delete rule.
  auto model = NSManagedObjectModel::modelWithEntities(
      {{"Account", {"user_id"}, {{"user_data", "UserData", false, false, NSDeleteRule::Cascade}}},
       {"UserData", {"user_id", "photo_count"}, {}}},
      &error);
  ASSERT_TRUE(model) << error.description();
  EXPECT_NE(model->entityNamed("Account")->relationshipNamed("user_data"), nullptr);

  // A destination that names no entity is refused with the same code as an invalid JSON
  // description, so both ways share the checks.
  EXPECT_FALSE(NSManagedObjectModel::modelWithEntities(
      {{"Account", {"user_id"}, {{"user_data", "Missing", false, false, NSDeleteRule::Cascade}}}}, &error));
  EXPECT_EQ(error.code, ObjectStoreModelInvalidError);
}

TEST(NSManagedObjectModelTest, RejectsInvalidDescriptionsNamingTheFault) {
  struct Case {
    const char* json;
    const char* mentions;
  };
  // Each case breaks one rule, and the message must contain the given text. The rules: entities
  // must be an array, names must be unique and present, attributes and relationships must be
  // arrays of the right kind, a destination must exist, a relationship must not share an
  // attribute's name, the flags and deleteRule must be valid, and ordered is rejected on a to-one.
  const Case cases[] = {
      {R"({})", "entities"},
      {R"({"entities": {"A": {}}})", "entities"},
      {R"({"entities": [{"name": "A"}, {"name": "A"}]})", "declared twice"},
      {R"({"entities": [{"attributes": ["x"]}]})", "no name"},
      {R"({"entities": [{"name": "A", "attributes": ["x", "x"]}]})", "\"x\""},
      {R"({"entities": [{"name": "A", "attributes": "x"}]})", "attributes"},
      {R"({"entities": [{"name": "A", "attributes": [1]}]})", "attributes"},
      {R"({"entities": [{"name": "A", "relationships": [{"name": "b", "destination": "B"}]}]})", "B"},
      {R"({"entities": [{"name": "A", "attributes": ["b"],
           "relationships": [{"name": "b", "destination": "A"}]}]})",
       "clashes"},
      {R"({"entities": [{"name": "A", "relationships": [{"name": "b", "destination": "A", "ordered": true}]}]})",
       "ordered"},
      {R"({"entities": [{"name": "A", "relationships": [{"name": "b", "destination": "A", "toMany": "yes"}]}]})",
       "toMany"},
      {R"({"entities": [{"name": "A", "relationships": [{"name": "b", "destination": "A", "deleteRule": "deny"}]}]})",
       "deleteRule"},
      {R"({"entities": [{"name": "A", "relationships": {"b": {}}}]})", "relationships"},
  };
  for (const auto& c : cases) {
    NSError error;
    // Every case must be valid JSON, so the failure below comes from the model checks and not from
    // parsing.
    const auto description = parseJSON(c.json);
    ASSERT_TRUE(description) << c.json;
    EXPECT_FALSE(NSManagedObjectModel::modelWithValue(*description, &error)) << c.json;
    EXPECT_EQ(error.domain, ObjectStoreErrorDomain) << c.json;
    EXPECT_EQ(error.code, ObjectStoreModelInvalidError) << c.json;
    EXPECT_NE(error.localizedDescription.find(c.mentions), std::string::npos)
        << c.json << " -> " << error.localizedDescription;
  }
}

TEST(NSManagedObjectModelTest, UnreadableOrMalformedFileIsAnErrorNamingTheFile) {
  storetest::TempFolder folder;
  const auto broken = folder.file("Broken.json");
  // The text stops after the opening bracket, so parsing fails.
  std::ofstream(broken) << R"({"entities": [)";
  // Missing.json is never written, so one path cannot be read and the other cannot be parsed. Both
  // must give the same file error naming the path.
  for (const auto& path : {folder.file("Missing.json"), broken}) {
    NSError error;
    EXPECT_FALSE(NSManagedObjectModel::modelWithContentsOfFile(path, &error)) << path;
    EXPECT_EQ(error.code, ObjectStoreModelFileError) << path;
    EXPECT_NE(error.localizedDescription.find(path), std::string::npos) << error.localizedDescription;
  }
}

}  // namespace
