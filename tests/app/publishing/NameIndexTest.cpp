// Sort keys of the person picker and the Mandarin first-letter table behind
// them. Running the app tests with ZAVO_WRITE_FIRST_LETTER_TABLE=1 writes the
// table into resources/ from ICU's Han-Latin transform.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>

#include "app/publishing/MandarinFirstLetter.h"
#include "app/publishing/NameIndex.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Transliteration.h"

namespace {

// Readings the table must give whatever the transform says: the telling rows,
// and characters the transform leaves untouched (units of measure read as two
// syllables, characters without a Mandarin reading of their own).
const std::map<char16_t, char> kFixedRows = {
    {0x4E00, 'y'}, {0x4E01, 'd'}, {0x4E03, 'q'}, {0x4E07, 'w'}, {0x738B, 'w'}, {0x674E, 'l'}, {0x5F20, 'z'},
    {0x9648, 'c'}, {0x66FE, 'c'}, {0x8983, 't'}, {0x5159, 's'}, {0x5161, 'b'}, {0x55E7, 'j'}, {0x685B, 'k'},
    {0x70EA, 'q'}, {0x74E7, 's'}, {0x74F0, 'f'}, {0x74F1, 'm'}, {0x74FC, 'l'}, {0x7505, 'l'},
};

std::string generatedTable() {
  std::string table;
  for (char32_t c = MandarinFirstLetter::kFirst; c <= MandarinFirstLetter::kLast; ++c) {
    const auto fixed = kFixedRows.find(static_cast<char16_t>(c));
    if (fixed != kFixedRows.end()) {
      table += fixed->second;
      continue;
    }
    const std::string letter = Transliteration::firstLetter(Text::fromUTF16(std::u16string(1, static_cast<char16_t>(c))));
    table += letter == "#" ? '#' : static_cast<char>(letter[0] - 'A' + 'a');
  }
  return table;
}

TEST(MandarinFirstLetterTest, TheTableHoldsOneLetterPerCharacterAndItsTellingRows) {
  const char* flag = std::getenv("ZAVO_WRITE_FIRST_LETTER_TABLE");
  if (flag != nullptr && std::string(flag) == "1") {
    const std::string table = generatedTable();
    ASSERT_TRUE(MandarinFirstLetter::isWellFormed(table)) << "the transform left characters without a letter";
    std::ofstream(NSBundle::mainBundle()->resourcePath() + "/" + MandarinFirstLetter::kResourceName + ".txt",
                  std::ios::binary)
        << table << "\n";
  }
  for (const auto& [unit, letter] : kFixedRows) {
    SCOPED_TRACE(static_cast<int>(unit));
    EXPECT_EQ(MandarinFirstLetter::letterFor(unit), letter);
  }
  EXPECT_EQ(MandarinFirstLetter::letterFor(0x9FA5), 'y');
  EXPECT_FALSE(MandarinFirstLetter::letterFor(0x4DFF));
  EXPECT_FALSE(MandarinFirstLetter::letterFor(0x9FA6));
  EXPECT_FALSE(MandarinFirstLetter::isWellFormed("abc"));
  EXPECT_FALSE(MandarinFirstLetter::isWellFormed(std::string(MandarinFirstLetter::kCount, 'A')));
}

TEST(NameIndexTest, SortKeysAreTheAsciiNameOrOneLetter) {
  const struct {
    const char* name;
    const char* key;
  } cases[] = {
      {"Tom", "Tom"},        {"9lives", "9lives"}, {"_x", "_x"},   {"", ""},          {"王小二", "w"},
      {"曾可", "c"},         {"覃", "t"},          {"一", "y"},    {"Ann王", "#"},    {"😀笑", "#"},
      {"Émile", "#"},        {"ｗ", "#"},          {"龦", "#"},    {"김", "#"},       {"\xe9\xbe\xa5", "y"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NameIndex::sortKey(c.name), c.key);
  }
  NameIndex person;
  person.lastName = "李四";
  EXPECT_EQ(person.getLastName(), "l");
  EXPECT_EQ(person.getFirstName(), "") << "left empty by the picker";
}

}  // namespace
