/*
 * Checks that safeStringForKey turns whatever a dictionary holds under a key into text. Null and
 * empty values give "", numbers and booleans give their printed form, and a list gives what
 * describe returns. A missing key gives "(null)", and so does any key looked up in a value that is
 * not a dictionary.
 */
#include "app/base/util/SafeStringForKey.h"

#include <gtest/gtest.h>

namespace {

TEST(SafeStringForKeyTest, ReadsEveryKindAsText) {
  const Value dictionary = {{"null", nullptr},       {"text", "小明"},   {"five", 5},
                            {"real", 65.28},         {"yes", true},      {"empty", ""},
                            {"list", {1, "a b"}},    {"negative", -3}};
  const struct {
    const char* key;
    std::string expected;
  } cases[] = {
      {"null", ""},
      {"text", "小明"},
      {"five", "5"},
      {"real", "65.28"},
      {"yes", "1"},
      {"empty", ""},
      {"list", describe(dictionary["list"])},
      {"negative", "-3"},
      {"absent", "(null)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SafeStringForKey::safeStringForKey(dictionary, c.key), c.expected) << c.key;
  }
}

TEST(SafeStringForKeyTest, AnythingButADictionaryHoldsNoKeys) {
  for (const Value& notADictionary : {Value(nullptr), Value::array({1}), Value("status"), Value(1)}) {
    EXPECT_EQ(SafeStringForKey::safeStringForKey(notADictionary, "status"), "(null)") << notADictionary.dump();
  }
}

}  // namespace
