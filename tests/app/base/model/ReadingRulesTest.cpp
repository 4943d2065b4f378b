// The reading rules over every kind a reply may put where a text is wanted.

#include "app/base/model/ReadingRules.h"

#include <gtest/gtest.h>

namespace {

using Text = std::optional<std::string>;

// Each row puts one kind under key "k" and gives what the four rules return. plain and name give
// no text when there is none, and editableText falls back to an empty string. safeText prints a
// form even for collections, giving "(null)" for an absent key or a non-dictionary reply, but ""
// for null.
TEST(ReadingRulesTest, EveryKindByEveryTextRule) {
  const struct {
    const char* name;
    Value dictionary;
    Text plain;
    Text name_;
    std::string editable;
    std::string safe;
  } cases[] = {
      {"text", {{"k", "街拍 小记"}}, "街拍 小记", "街拍 小记", "街拍 小记", "街拍 小记"},
      {"empty text", {{"k", ""}}, "", "", "", ""},
      {"absent", Value::object(), {}, {}, "", "(null)"},
      {"null", {{"k", nullptr}}, {}, {}, "", ""},
      {"number", {{"k", 12}}, "12", {}, "", "12"},
      {"boolean", {{"k", true}}, "1", {}, "", "1"},
      {"dictionary", {{"k", {{"comment_me_list", 1}}}}, {}, {}, "", "{\n    comment_me_list = 1;\n}"},
      {"list", {{"k", {1, "x"}}}, {}, {}, "", "(\n    1,\n    x\n)"},
      {"not a dictionary", Value("k"), {}, {}, "", "(null)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Reading::plain(c.dictionary, "k"), c.plain);
    // name accepts text only, so the number and boolean that plain reads as "12" and "1" give no
    // name.
    EXPECT_EQ(Reading::name(c.dictionary, "k"), c.name_);
    EXPECT_EQ(Reading::editableText(c.dictionary, "k"), c.editable);
    EXPECT_EQ(Reading::safeText(c.dictionary, "k"), c.safe);
  }
}

}  // namespace
