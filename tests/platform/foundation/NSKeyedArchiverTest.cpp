/*
 * Round-trips objects, arrays, bytes and plain values through the keyed archiver and unarchiver,
 * in memory and through files, and checks that damaged input is refused. Two test record types
 * encode their optional fields only when set and are rebuilt through static initWithCoder
 * functions, which the unarchiver reaches by the class names registered once per suite. Decoding
 * asks for a class by type, and a mismatch yields nullptr or nullopt rather than a wrong object.
 * Every failure case must return nothing and leave a non-empty description in the NSError.
 */
#include "platform/foundation/NSKeyedArchiver.h"

#include <gtest/gtest.h>

#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSKeyedUnarchiver.h"
#include "TempFolder.h"

namespace {

// Archivable records shaped like the app's users and their counters.
struct Counters : NSCoding {
  std::optional<Value> photos;
  std::string classForCoder() const override { return "TestCounters"; }
  void encodeWithCoder(NSCoder& coder) const override {
    // Encoding the count only when present lets a decode report the key as absent instead of
    // empty.
    if (photos) coder.encodeObject_forKey(*photos, "Uphoto_countRL");
  }
  static std::shared_ptr<Counters> initWithCoder(NSCoder& coder) {
    auto c = std::make_shared<Counters>();
    c->photos = coder.decodeValueForKey("Uphoto_countRL");
    return c;
  }
};

struct Person : NSCoding {
  std::optional<Value> name;
  std::optional<Value> avatar;
  std::shared_ptr<Counters> counters;
  std::vector<std::shared_ptr<Person>> friends;
  std::string classForCoder() const override { return "TestPerson"; }
  void encodeWithCoder(NSCoder& coder) const override {
    if (name) coder.encodeObject_forKey(*name, "NAME");
    if (avatar) coder.encodeObject_forKey(*avatar, "AVATARDATA");
    // Counters is encoded even when null, and the decode on the Person side turns that back into
    // nullptr.
    coder.encodeObject_forKey(CodedObject(counters), "USERDATA");
    // An empty friend list writes no key, so decoding falls back to an empty vector through
    // value_or.
    if (!friends.empty()) coder.encodeObject_forKey(friends, "FRIENDS");
  }
  static std::shared_ptr<Person> initWithCoder(NSCoder& coder) {
    auto p = std::make_shared<Person>();
    p->name = coder.decodeValueForKey("NAME");
    p->avatar = coder.decodeValueForKey("AVATARDATA");
    p->counters = coder.decodeObjectOfClass_forKey<Counters>("USERDATA");
    p->friends = coder.decodeArrayOfObjectsOfClass_forKey<Person>("FRIENDS").value_or(std::vector<std::shared_ptr<Person>>{});
    return p;
  }
};

// Encodes itself under a key: a cycle the archiver must refuse.
struct Loop : NSCoding {
  std::string classForCoder() const override { return "TestLoop"; }
  void encodeWithCoder(NSCoder& coder) const override {
    // Each call builds a fresh Loop, so the nesting never ends and only a depth limit in the
    // archiver can stop it.
    coder.encodeObject_forKey(CodedObject(std::make_shared<Loop>()), "next");
  }
};

class NSKeyedArchiverTest : public ::testing::Test {
 protected:
  // The registered names must match what classForCoder returns, or the unarchiver cannot rebuild
  // those objects.
  static void SetUpTestSuite() {
    NSKeyedUnarchiver::registerClass<Counters>("TestCounters");
    NSKeyedUnarchiver::registerClass<Person>("TestPerson");
  }

  // The sample covers text, bytes with a zero byte, a nested Counters and a one-element array of
  // nested Person objects.
  static std::shared_ptr<Person> sample() {
    auto p = std::make_shared<Person>();
    p->name = "李雷";
    p->avatar = bytesValue({0xff, 0xd8, 0x00, 0x01});
    p->counters = std::make_shared<Counters>();
    p->counters->photos = "12";
    auto f = std::make_shared<Person>();
    f->name = "Han Meimei";
    p->friends = {f};
    return p;
  }

  // value() throws if archiving fails, which fails any test built on the sample.
  static Bytes sampleArchive() { return NSKeyedArchiver::archivedDataWithRootObject(sample()).value(); }
};

TEST_F(NSKeyedArchiverTest, NestedObjectsArraysAndBytesComeBack) {
  NSError error;
  const auto root = NSKeyedUnarchiver::unarchiveObjectWithData(sampleArchive(), &error);
  ASSERT_TRUE(root) << error.localizedDescription;
  const auto p = root->objectOfClass<Person>();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->name, Value("李雷"));
  ASSERT_TRUE(p->avatar && isBytes(*p->avatar));
  EXPECT_EQ(bytesOf(*p->avatar), (Bytes{0xff, 0xd8, 0x00, 0x01}));
  ASSERT_TRUE(p->counters);
  EXPECT_EQ(p->counters->photos, Value("12"));
  ASSERT_EQ(p->friends.size(), 1u);
  EXPECT_EQ(p->friends[0]->name, Value("Han Meimei"));
  // Asking a Person root for Counters yields nullptr, so the stored class is checked, not just the
  // shape.
  EXPECT_EQ(root->objectOfClass<Counters>(), nullptr);
}

TEST_F(NSKeyedArchiverTest, MissingKeysStayAbsent) {
  const auto bare = std::make_shared<Person>();
  const auto root = NSKeyedUnarchiver::unarchiveObjectWithData(NSKeyedArchiver::archivedDataWithRootObject(bare).value());
  ASSERT_TRUE(root);
  const auto p = root->objectOfClass<Person>();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->name, std::nullopt);
  EXPECT_EQ(p->avatar, std::nullopt);
  // counters was encoded as a null object and decodes back to nullptr.
  EXPECT_EQ(p->counters, nullptr);
}

TEST_F(NSKeyedArchiverTest, ListUnderItsOwnRootKeyThroughAFile) {
  TempFolder folder;
  const std::string path = folder / "fansList.plist";
  // A keyed archiver stores the list under a key of its own choosing instead of the usual root
  // key.
  auto archiver = NSKeyedArchiver::init();
  archiver->encodeObject_forKey(std::vector<std::shared_ptr<Person>>{sample(), sample()}, "fansList");
  ASSERT_TRUE(NSFileManager::defaultManager()->writeData_toFile_atomically(archiver->encodedData().value(), path, true));

  const auto data = NSFileManager::defaultManager()->contentsAtPath(path).value();
  const auto unarchiver = NSKeyedUnarchiver::initForReadingWithData(data);
  ASSERT_TRUE(unarchiver);
  const auto list = unarchiver->decodeArrayOfObjectsOfClass_forKey<Person>("fansList");
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[1]->counters->photos, Value("12"));
  // The stored elements are TestPerson, so asking for Counters fails the whole array.
  EXPECT_FALSE(unarchiver->decodeArrayOfObjectsOfClass_forKey<Counters>("fansList")) << "elements are no counters";
  EXPECT_FALSE(unarchiver->containsValueForKey("followList"));

  ASSERT_TRUE(NSKeyedArchiver::archiveRootObject_toFile(sample(), folder / "root.plist"));
  const auto root = NSKeyedUnarchiver::unarchiveObjectWithFile(folder / "root.plist");
  ASSERT_TRUE(root && root->objectOfClass<Person>());
  NSError error;
  EXPECT_FALSE(NSKeyedUnarchiver::unarchiveObjectWithFile(folder / "absent.plist", &error));
  // A missing archive file fails with a description, not just nothing.
  EXPECT_FALSE(error.localizedDescription.empty());
}

TEST_F(NSKeyedArchiverTest, EveryTruncationDecodesToNothingWithAnError) {
  const Bytes whole = sampleArchive();
  // Every proper prefix is tried, from zero bytes up to one byte short of the whole archive.
  for (std::size_t n = 0; n < whole.size(); ++n) {
    NSError error;
    EXPECT_FALSE(NSKeyedUnarchiver::unarchiveObjectWithData(Bytes(whole.begin(), whole.begin() + static_cast<long>(n)), &error))
        << n;
    EXPECT_FALSE(error.localizedDescription.empty()) << n;
  }
}

TEST_F(NSKeyedArchiverTest, DamagedArchivesDecodeToNothingWithAnError) {
  const std::string person = R"({"$class":"TestPerson","$keys":{"NAME":"x"}})";
  // Wraps a root value in the archive envelope with version 1, so each case below breaks only one
  // thing.
  const auto archive = [](const std::string& root) {
    return R"({"$archiver":"ZavoKeyedArchive","$version":1,"$top":{"root":)" + root + "}}";
  };
  // Each case breaks one rule: the envelope, the version, the root key, the class name or its
  // type, the key dictionary, members, arrays, bytes deep inside, classes inside a list, or
  // nesting depth.
  const std::pair<const char*, std::string> cases[] = {
      {"not json", "\x89PNG\r\n"},
      {"json but no archive", R"({"root": 1})"},
      {"other version", R"({"$archiver":"ZavoKeyedArchive","$version":2,"$top":{}})"},
      {"no root", archive("1").replace(archive("1").find(R"("root")"), 6, R"("other")")},
      {"unknown class", archive(R"({"$class":"Nobody","$keys":{}})")},
      {"class name not text", archive(R"({"$class":7,"$keys":{}})")},
      {"keys not a dictionary", archive(R"({"$class":"TestPerson","$keys":[]})")},
      {"stray member in object", archive(R"({"$class":"TestPerson","$keys":{},"x":1})")},
      {"array not an array", archive(R"({"$array":{}})")},
      {"bad bytes inside a nested object",
       archive(R"({"$class":"TestPerson","$keys":{"AVATARDATA":{"$bytes":"***"}}})")},
      {"unknown class inside a list", archive(R"({"$array":[)" + person + R"(,{"$class":"Nobody","$keys":{}}]})")},
      {"deep nesting", archive(std::string(100000, '[') + std::string(100000, ']'))},
      {"deep object nesting", archive([] {
         // Builds 1000 levels of TestPerson nested through USERDATA with a bare 1 innermost; it
         // must fail without overflowing the stack.
         std::string s;
         for (int i = 0; i < 1000; ++i) s += R"({"$class":"TestPerson","$keys":{"USERDATA":)";
         s += "1";
         for (int i = 0; i < 1000; ++i) s += "}}";
         return s;
       }())},
  };
  for (const auto& [name, text] : cases) {
    NSError error;
    EXPECT_FALSE(NSKeyedUnarchiver::unarchiveObjectWithData(Bytes(text.begin(), text.end()), &error)) << name;
    EXPECT_FALSE(error.localizedDescription.empty()) << name;
  }
}

TEST_F(NSKeyedArchiverTest, CycleOfObjectsIsRefusedNotOverflowed) {
  NSError error;
  EXPECT_FALSE(NSKeyedArchiver::archivedDataWithRootObject(std::make_shared<Loop>(), &error));
  // The description must mention the depth limit, which shows the cycle was stopped by that limit
  // rather than by some other failure.
  EXPECT_NE(error.localizedDescription.find("deeper"), std::string::npos) << error.localizedDescription;
}

TEST_F(NSKeyedArchiverTest, PlainValuesAsRootKeepTheirKinds) {
  // The last case is a dictionary whose $class entry is plain text and whose value holds empty
  // bytes; it must come back as a dictionary, not an object.
  const Value cases[] = {"text", 5, 2.5, false, bytesValue({9}), Value::array({1, "a"}),
                         Value{{"$class", "not an object"}, {"k", bytesValue({})}}};
  for (const auto& v : cases) {
    const auto root = NSKeyedUnarchiver::unarchiveObjectWithData(NSKeyedArchiver::archivedDataWithRootObject(v).value());
    ASSERT_TRUE(root && root->value()) << v.dump();
    EXPECT_EQ(*root->value(), v);
    // Equal values alone could hide bytes coming back as some other kind, so the bytes flag is
    // compared too.
    EXPECT_EQ(isBytes(*root->value()), isBytes(v));
  }
}

}  // namespace
