// The indexed collation: A to Z then "#", the section of a key by its first
// letter with accents ignored, and stable sorting by the collation order.

#include <gtest/gtest.h>

#include "platform/ui/UILocalizedIndexedCollation.h"

namespace {

TEST(IndexedCollationTest, TitlesRunFromAToZThenHash) {
  const auto collation = UILocalizedIndexedCollation::currentCollation();
  const auto& titles = collation->sectionTitles();
  // Twenty-seven sections: the 26 letters at 0 to 25, then "#" at 26.
  ASSERT_EQ(titles.size(), 27u);
  EXPECT_EQ(titles.front(), "A");
  EXPECT_EQ(titles[25], "Z");
  EXPECT_EQ(titles.back(), "#");
  // The index titles equal the section titles, so each index maps to the section of the same
  // number, as 19 ("T") and 26 ("#") show.
  EXPECT_EQ(collation->sectionIndexTitles(), titles);
  EXPECT_EQ(collation->sectionForSectionIndexTitleAtIndex(19), 19);
  EXPECT_EQ(collation->sectionForSectionIndexTitleAtIndex(26), 26);
}

// Case and accents are ignored (É to E, ñ to N); digits, punctuation, the empty key and any
// non-Latin first character fall to "#".
TEST(IndexedCollationTest, AKeyGoesToTheSectionOfItsFirstLatinLetter) {
  const auto collation = UILocalizedIndexedCollation::currentCollation();
  const struct {
    const char* key;
    const char* section;
  } cases[] = {
      {"Tom", "T"}, {"tom", "T"}, {"w", "W"},  {"Émile", "E"}, {"ñu", "N"}, {"9lives", "#"}, {"_x", "#"},
      {"", "#"},    {"#", "#"},   {"王", "#"}, {"😀", "#"},    {"Ω", "#"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const NSInteger section = collation->sectionForKey(c.key);
    // Checked first, so the cast to size_t cannot turn a negative section into a huge index for
    // at().
    ASSERT_GE(section, 0);
    EXPECT_EQ(collation->sectionTitles().at(static_cast<std::size_t>(section)), c.section);
  }
}

TEST(IndexedCollationTest, SortingFollowsTheCollationAndKeepsEqualKeysInOrder) {
  struct Person {
    std::string key;
    int id;
  };
  const auto collation = UILocalizedIndexedCollation::currentCollation();
  const auto sorted = collation->sortedArrayFromArray_collationStringSelector(
      std::vector<Person>{{"tom", 1}, {"c", 2}, {"Tom", 3}, {"tina", 4}, {"c", 5}, {"c", 6}},
      [](const Person& p) { return p.key; });
  std::vector<int> ids;
  for (const auto& p : sorted) ids.push_back(p.id);
  // The three "c" keys keep their input order 2, 5, 6; "tina" sorts before "tom"; "tom" and "Tom",
  // differing only in case, stay in input order, 1 then 3.
  EXPECT_EQ(ids, (std::vector<int>{2, 5, 6, 4, 1, 3}));
  // "zed" starts with Z, which is section 25.
  EXPECT_EQ(collation->sectionForObject_collationStringSelector(Person{"zed", 0}, [](const Person& p) { return p.key; }),
            25);
}

}  // namespace
