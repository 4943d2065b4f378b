// Finds see the context's unsaved state merged with the file, and match
// values exactly, whatever characters they hold.

#include <gtest/gtest.h>

#include <functional>

#include "platform/store/ObjectStore.h"
#include "tests/platform/store/StoreTestSupport.h"

namespace {

using namespace std::string_literals;

// Uses the base fixture's create, save and reopen helpers, and its store at path_.
class ObjectStoreFindTest : public storetest::ObjectStoreFixture {};

TEST_F(ObjectStoreFindTest, ValueWithQuotesOrSemicolonsFindsExactlyThatRecord) {
  // Holds quotes, semicolons, SQL-like text, LIKE wildcards, empty text and non-ASCII text. "its"
  // and "ab" sit next to "it's" and "a;b", so a match that dropped or rewrote those characters
  // would return the wrong record.
  const std::string values[] = {
      "it's", "a;b", "x'; DELETE FROM records; --", "' OR '1'='1", "%", "_", "", "摄影", "a\"b", "its", "ab",
  };
  for (std::size_t i = 0; i < std::size(values); ++i) {
    auto user = ObjectStore::createEntity("User");
    ASSERT_TRUE(user->setValue_forKey(values[i], "user_id"));
    // user_name is "name" plus the index, so each find can be checked against the record it should
    // hit.
    ASSERT_TRUE(user->setValue_forKey("name" + std::to_string(i), "user_name"));
  }
  // This record has no user_id, so it must match none of the values, not even the empty string.
  ObjectStore::createEntity("User");  // no user_id at all

  // The same checks run on the unsaved context and again after save and reopen, covering finds in
  // memory and finds in the file.
  for (const bool saved : {false, true}) {
    SCOPED_TRACE(saved ? "after saving and reopening" : "unsaved");
    if (saved) {
      save();
      reopen();
    }
    for (std::size_t i = 0; i < std::size(values); ++i) {
      const auto found = ObjectStore::findFirstByAttribute_withValue("User", "user_id", values[i]);
      ASSERT_TRUE(found) << values[i];
      EXPECT_EQ(found->valueForKey("user_name"), "name" + std::to_string(i)) << values[i];
    }
    // Near misses: a change of case, a prefix, a doubled wildcard and the text "(null)" must each
    // find nothing.
    for (const auto& miss : {"' OR 1=1 --"s, "IT'S"s, "a"s, "%%"s, "(null)"s}) {
      EXPECT_EQ(ObjectStore::findFirstByAttribute_withValue("User", "user_id", miss), nullptr) << miss;
    }
    // 11 values plus the record without a user_id: 12 records.
    EXPECT_EQ(ObjectStore::findAll("User").size(), std::size(values) + 1);
  }
}

// Three users are saved. After reopen, u1 is renamed, u2 deleted and u4 created, none of it saved.
// Finds must judge by these current values, not the file's.
TEST_F(ObjectStoreFindTest, FindsJudgeRecordsByTheirCurrentValues) {
  auto renamed = create("User", {{"user_id", "u1"}, {"user_name", "before"}});
  auto removed = create("User", {{"user_id", "u2"}, {"user_name", "gone"}});
  create("User", {{"user_id", "u3"}, {"user_name", "before"}});
  save();
  // The handles are let go before reopen, so the records are reloaded from the file rather than
  // kept alive.
  renamed.reset();
  removed.reset();
  reopen();

  ObjectStore::findFirstByAttribute_withValue("User", "user_id", "u1")
      ->setValue_forKey(std::string("after"), "user_name");
  ObjectStore::findFirstByAttribute_withValue("User", "user_id", "u2")->deleteEntity();
  create("User", {{"user_id", "u4"}, {"user_name", "after"}});

  struct Case {
    const char* name;
    const char* expectedID;  // nullptr: no match
  };
  const Case cases[] = {
      {"before", "u3"},   // u1 matches in the file, but no longer in memory
      {"after", "u1"},    // the earliest of u1 (changed) and u4 (new)
      {"gone", nullptr},  // deleted, not yet saved
  };
  for (const auto& c : cases) {
    const auto found = ObjectStore::findFirstByAttribute_withValue("User", "user_name", c.name);
    if (c.expectedID == nullptr) {
      EXPECT_EQ(found, nullptr) << c.name;
    } else {
      ASSERT_TRUE(found) << c.name;
      EXPECT_EQ(found->valueForKey("user_id"), c.expectedID) << c.name;
    }
  }
  // u1 and u3 come from the file and u4 is new, so it comes last. u2 is hidden by its unsaved
  // delete.
  EXPECT_EQ(storetest::valuesOf(ObjectStore::findAll("User"), "user_id"), (std::vector<std::string>{"u1", "u3", "u4"}));
  const auto first = ObjectStore::findFirst("User");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->valueForKey("user_id"), "u1");
}

// While a shared_ptr to a record is held, finds and relations return that same pointer, never a
// second object for the record.
TEST_F(ObjectStoreFindTest, TheSameRecordIsOneObjectWhileHeld) {
  const auto user = create("User", {{"user_id", "u1"}});
  save();
  EXPECT_EQ(ObjectStore::findFirst("User"), user);
  EXPECT_EQ(ObjectStore::findAll("User").front(), user);
  const auto group = create("Group", {{"group_id", "g1"}});
  ASSERT_TRUE(group->setRelatedObject("user_info", user));
  EXPECT_EQ(group->relatedObject("user_info"), user);
}

// An empty entity, an unknown entity and an unknown attribute all give nullptr or an empty list.
// createEntity refuses an unknown entity with nullptr.
TEST_F(ObjectStoreFindTest, EmptyOrUnknownEntityFindsNothing) {
  EXPECT_EQ(ObjectStore::findFirst("User"), nullptr);
  EXPECT_TRUE(ObjectStore::findAll("User").empty());
  EXPECT_EQ(ObjectStore::findFirst("Nothing"), nullptr);
  EXPECT_EQ(ObjectStore::findFirstByAttribute_withValue("User", "no_such_attribute", "x"), nullptr);
  EXPECT_EQ(ObjectStore::createEntity("Nothing"), nullptr);
}

// Each misuse must return false and leave the context with no changes, so a refused call writes
// nothing.
TEST_F(ObjectStoreFindTest, MisusedRelationsAndAttributesChangeNothing) {
  const auto group = create("Group", {{"group_id", "g1"}});
  const auto user = create("User", {{"user_id", "u1"}});
  const auto photo = create("Photo", {{"photo_id", "p1"}});
  save();

  struct Case {
    const char* what;
    std::function<bool()> attempt;
  };
  // As the wrong-entity cases show, user_info is a to-one to User and photo_list a to-many to
  // Photo.
  const Case cases[] = {
      {"unknown attribute", [&] { return group->setValue_forKey(std::string("x"), "no_such_attribute"); }},
      {"to-one given the wrong entity", [&] { return group->setRelatedObject("user_info", photo); }},
      {"to-many set as to-one", [&] { return group->setRelatedObject("photo_list", photo); }},
      {"to-one set as to-many", [&] { return group->setRelatedObjects("user_info", {user}); }},
      {"to-many given the wrong entity", [&] { return group->addRelatedObject("photo_list", user); }},
      {"unknown relation", [&] { return group->setRelatedObject("no_such_relation", user); }},
      {"a null record in a list",
       [&] {
         // The list pairs a valid photo with nullptr. The check below requires the whole call to
         // be refused, so the valid photo is not added either.
         return group->setRelatedObjects("photo_list", {photo, nullptr});
       }},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(c.attempt()) << c.what;
    EXPECT_FALSE(ObjectStore::defaultContext()->hasChanges()) << c.what;
  }
  EXPECT_EQ(group->relatedObject("user_info"), nullptr);
  EXPECT_TRUE(group->relatedObjects("photo_list").empty());
}

// Finds by value and the unlinking of deleted records go through indexes the
// context keeps of its records; these follow every change, drop and reload.
TEST_F(ObjectStoreFindTest, FindsByValueFollowChangesMadeAfterTheFirstFind) {
  // Not const: it is reset later to let the record go.
  auto first = create("User", {{"user_id", "u1"}});
  const auto second = create("User", {{"user_id", "u2"}});
  ASSERT_EQ(ObjectStore::findFirstByAttribute_withValue("User", "user_id", "u1"), first);

  ASSERT_TRUE(first->setValue_forKey(std::string("u9"), "user_id"));
  auto later = create("User", {{"user_id", "u5"}});
  second->deleteEntity();
  const auto cleared = create("User", {{"user_id", "u7"}});
  // Clearing user_id with nullopt means u7 no longer matches anything.
  ASSERT_TRUE(cleared->setValue_forKey(std::nullopt, "user_id"));

  const auto findID = [](const char* id) { return ObjectStore::findFirstByAttribute_withValue("User", "user_id", id); };
  EXPECT_EQ(findID("u1"), nullptr);
  EXPECT_EQ(findID("u9"), first);
  EXPECT_EQ(findID("u5"), later);
  EXPECT_EQ(findID("u2"), nullptr);
  EXPECT_EQ(findID("u7"), nullptr);

  // After the save, first and later are released, so the next finds must load them from the file
  // again.
  save();
  const auto firstID = first->objectID();
  first.reset();
  later.reset();
  // Dropped from memory, found in the file, changed again in memory.
  const auto reloaded = findID("u9");
  ASSERT_TRUE(reloaded);
  // The reloaded record keeps its objectID, so it is the same record even though it is a new
  // object.
  EXPECT_EQ(reloaded->objectID(), firstID);
  ASSERT_TRUE(reloaded->setValue_forKey(std::string("u3"), "user_id"));
  EXPECT_EQ(findID("u9"), nullptr);
  EXPECT_EQ(findID("u3"), reloaded);
  // u5 was let go as well, and its find reloads it from the file.
  EXPECT_EQ(findID("u5")->valueForKey("user_id"), "u5");
}

// Only the links that exist now are removed. The group's link moved from author to other before
// author was deleted.
TEST_F(ObjectStoreFindTest, DeletingARecordUnlinksItFromTheRecordsThatPointAtItNow) {
  const auto author = create("User", {{"user_id", "a"}});
  const auto other = create("User", {{"user_id", "b"}});
  const auto group = create("Group", {{"group_id", "g1"}});
  const auto interest = create("Interest", {{"interest_name", "街拍"}});
  ASSERT_TRUE(group->setRelatedObject("user_info", author));
  ASSERT_TRUE(interest->setRelatedObjects("interest_people", {author, other}));
  save();
  // The group now points at the other user: deleting the author leaves it alone.
  ASSERT_TRUE(group->setRelatedObject("user_info", other));
  author->deleteEntity();
  EXPECT_EQ(group->relatedObject("user_info"), other);
  EXPECT_EQ(storetest::valuesOf(interest->relatedObjects("interest_people"), "user_id"),
            (std::vector<std::string>{"b"}));
  // Deleting other clears both the group's to-one link and the interest's to-many list before any
  // save.
  other->deleteEntity();
  EXPECT_EQ(group->relatedObject("user_info"), nullptr);
  EXPECT_TRUE(interest->relatedObjects("interest_people").empty());
  // After save and reopen, the file has no link either. hasChanges false shows the unlinking left
  // nothing pending.
  save();
  reopen();
  const auto stored = ObjectStore::findFirstByAttribute_withValue("Group", "group_id", "g1");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->relatedObject("user_info"), nullptr);
  EXPECT_FALSE(ObjectStore::defaultContext()->hasChanges());
}

TEST_F(ObjectStoreFindTest, RecordsLetGoAreLoadedAgainWithNothingLostOrLeftBehind) {
  {
    const auto user = create("User", {{"user_id", "u1"}});
    const auto group = create("Group", {{"group_id", "g1"}, {"group_name", "old"}});
    ASSERT_TRUE(group->setRelatedObject("user_info", user));
    save();
  }
  const auto findGroup = [] { return ObjectStore::findFirstByAttribute_withValue("Group", "group_id", "g1"); };
  // Changed, then let go before the save: the change is kept for it, however
  // many finds run in between.
  ASSERT_TRUE(findGroup()->setValue_forKey("new"s, "group_name"));
  // This find runs while nobody holds the changed group. The next line shows the change survives
  // it.
  ASSERT_TRUE(ObjectStore::findFirst("User"));
  EXPECT_EQ(findGroup()->valueForKey("group_name"), "new");
  save();
  EXPECT_EQ(storetest::storedValues(path_, "Group", "group_name"), (std::vector<std::string>{"new"}));

  // Let go, then taken up again by id before any find tidies up: still one
  // object for the record, and its change still goes with the save.
  const auto context = ObjectStore::defaultContext();
  const auto id = findGroup()->objectID();
  // objectWithID and a find must return the same pointer for the record.
  auto group = context->objectWithID(id);
  ASSERT_TRUE(group);
  EXPECT_EQ(findGroup(), group);
  group.reset();
  // The group is taken up by id, changed, let go, and taken up again. The change must hold, and
  // the find must still return that object.
  group = context->objectWithID(id);
  ASSERT_TRUE(group->setValue_forKey("newer"s, "group_name"));
  group.reset();
  group = context->objectWithID(id);
  EXPECT_EQ(findGroup(), group);
  group.reset();

  // A group nobody holds still loses its link to a user deleted now,
  // before the save and after it.
  ObjectStore::findFirstByAttribute_withValue("User", "user_id", "u1")->deleteEntity();
  EXPECT_EQ(findGroup()->relatedObject("user_info"), nullptr);
  save();
  EXPECT_EQ(findGroup()->relatedObject("user_info"), nullptr);
  EXPECT_EQ(findGroup()->valueForKey("group_name"), "newer");
  reopen();
  EXPECT_EQ(findGroup()->relatedObject("user_info"), nullptr);
  EXPECT_EQ(findGroup()->valueForKey("group_name"), "newer");
}

}  // namespace
