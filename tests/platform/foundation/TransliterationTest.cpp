/*
 * Tests transliteration of names to plain Latin and the index letter taken from the result, using
 * Chinese, accented, digit and mixed input.
 */
#include "platform/foundation/Transliteration.h"

#include <gtest/gtest.h>

namespace {

TEST(Transliteration, MandarinToPlainLatin) {
  EXPECT_EQ(Transliteration::latinFromMandarin("张三"), "zhang san");
  EXPECT_EQ(Transliteration::latinFromMandarin("Émile"), "Emile");
  EXPECT_EQ(Transliteration::latinFromMandarin("tom 123"), "tom 123");
}

TEST(Transliteration, FirstLetterForTheIndex) {
  // Digits, underscores, empty text and emoji all index under "#". A leading blank is skipped, and
  // a full-width letter folds to its plain capital.
  const std::pair<const char*, const char*> cases[] = {
      {"张三", "Z"}, {"李四", "L"},  {"王五", "W"},   {"陈", "C"},  {"曾", "C"}, {"tom", "T"}, {"Émile", "E"},
      {" 王", "W"},  {"123", "#"},   {"_x", "#"},     {"", "#"},    {"😀", "#"}, {"ｔ", "T"},
  };
  for (const auto& [name, letter] : cases) EXPECT_EQ(Transliteration::firstLetter(name), letter) << name;
}

}  // namespace
