// Attributes over UTF-16 ranges: adding, removing, enumerating, editing.

#include <gtest/gtest.h>

#include <optional>
#include <type_traits>
#include <utility>

#include "platform/ui/NSAttributedString.h"
#include "tests/platform/ui/text/TextTestSupport.h"

namespace {

// Colours the tests compare against. colourStretches names a value "red" or "blue" only when it
// equals one of these, and "?" when it is some other colour.
const UIColor kRed = UIColor::redColor();
const UIColor kBlue = UIColor::blueColor();

// The colour stretches as "range:r" / "range:-" (none), in enumeration order.
std::vector<std::string> colourStretches(const NSAttributedString& s, NSRange range = {0, NSNotFound},
                                         unsigned options = 0) {
  // A length of NSNotFound is the default and means "the whole text", so the range is widened to
  // {0, length()} before enumerating.
  if (range.length == NSNotFound) range = {0, s.length()};
  std::vector<std::string> out;
  s.enumerateAttribute_inRange_options_usingBlock(
      NSForegroundColorAttributeName, range, options, [&](const NSAttributeValue* v, NSRange r, bool&) {
        // A null value means the stretch has no foreground colour. A value holding some other
        // alternative also gives null here and prints as "-".
        const auto* c = v ? std::get_if<UIColor>(v) : nullptr;
        const std::string name = !c ? "-" : *c == kRed ? "red" : *c == kBlue ? "blue" : "?";
        // Each stretch prints as "location+length:name". For example, the red run over units 1–3
        // prints "1+3:red".
        out.push_back(std::to_string(r.location) + "+" + std::to_string(r.length) + ":" + name);
      });
  return out;
}

TEST(NSAttributedStringTest, AddRemoveAndEnumerateOverUTF16Ranges) {
  // "a😀b中": the emoji takes units 1-2.
  NSMutableAttributedString s("a😀b中");
  // The length counts UTF-16 units: 'a' is 1, the emoji is 2 (a surrogate pair), 'b' is 1 and the
  // CJK character is 1, so the total is 5.
  ASSERT_EQ(s.length(), 5u);
  // Red goes on {1,2} and {3,1}, and blue on {4,1}. The two red ranges touch, so enumeration is
  // expected to report them as one stretch, 1+3.
  s.addAttribute_value_range(NSForegroundColorAttributeName, kRed, {1, 2});
  s.addAttribute_value_range(NSForegroundColorAttributeName, kRed, {3, 1});
  s.addAttribute_value_range(NSForegroundColorAttributeName, kBlue, {4, 1});
  // Adjacent stretches of one colour come as one.
  EXPECT_EQ(colourStretches(s), (std::vector<std::string>{"0+1:-", "1+3:red", "4+1:blue"}));
  // Enumerating {2,3} backwards clips the red stretch so it starts at 2 (2+2), and lists the later
  // blue stretch first.
  EXPECT_EQ(colourStretches(s, {2, 3}, NSAttributedStringEnumerationReverse),
            (std::vector<std::string>{"4+1:blue", "2+2:red"}));

  NSRange effective;
  // Index 2 is the emoji's second unit. The effective range comes back as the whole merged red
  // stretch 1+3, not only the {1,2} that was added there.
  const auto* value = s.attribute_atIndex_effectiveRange(NSForegroundColorAttributeName, 2, &effective);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(std::get<UIColor>(*value), kRed);
  EXPECT_EQ(effective, NSMakeRange(1, 3));

  // Removing {2,2} splits the red stretch: unit 1 stays red, units 2–3 lose their colour, and the
  // blue at 4 is untouched.
  s.removeAttribute_range(NSForegroundColorAttributeName, {2, 2});
  EXPECT_EQ(colourStretches(s), (std::vector<std::string>{"0+1:-", "1+1:red", "2+2:-", "4+1:blue"}));
  // Index 3 has no colour, so the effective range reported is the colourless stretch 2+2 around
  // it.
  EXPECT_EQ(s.attribute_atIndex_effectiveRange(NSForegroundColorAttributeName, 3, &effective), nullptr);
  EXPECT_EQ(effective, NSMakeRange(2, 2));
}

// Lookups cannot dangle: a value read from attributes is a copy, and a
// reference into a text cannot be taken from a temporary text.
static_assert(std::is_same_v<decltype(attributeAs<UIFont>(std::declval<NSAttributes>(), "")), std::optional<UIFont>>);
// The first concept holds when a lookup compiles on a stored (lvalue) text, the second when it
// compiles on a temporary. The asserts below require the second to fail for NSAttributedString.
template <typename Text>
concept LooksUpInAStoredText = requires(const Text& text) { text.attribute_atIndex_effectiveRange("", 0); };
template <typename Text>
concept LooksUpInATemporaryText = requires { Text().attribute_atIndex_effectiveRange("", 0); };
static_assert(LooksUpInAStoredText<NSAttributedString>);
static_assert(!LooksUpInATemporaryText<NSAttributedString>);
// utf16() yields a std::u16string by value, not a reference into the text.
static_assert(std::is_same_v<decltype(NSAttributedString().utf16()), std::u16string>);

TEST(NSAttributedStringTest, AValueReadFromTemporaryAttributesOutlivesThem) {
  // Both units start with a 15-point font.
  NSMutableAttributedString text("ab", {{NSFontAttributeName, UIFont::systemFontOfSize(15)}});
  // The attributes returned here are gone at the end of the statement.
  const auto font = attributeAs<UIFont>(text.attributesAtIndex_effectiveRange(0), NSFontAttributeName);
  // The fonts are replaced with 30 after the read, yet `font` still reports 15. The optional
  // therefore holds its own UIFont.
  text.setAttributes_range({{NSFontAttributeName, UIFont::systemFontOfSize(30)}}, {0, 2});
  ASSERT_TRUE(font);
  EXPECT_EQ(font->pointSize(), 15);
}

TEST(NSAttributedStringTest, OtherAttributesSurviveAColourChange) {
  NSMutableAttributedString s("@ann hi", {{NSFontAttributeName, UIFont::systemFontOfSize(15)}});
  // Link and underline cover units 0–3. A colour is then added over all 7 units and removed again,
  // and the other attributes must be left as they were.
  s.addAttribute_value_range(NSLinkAttributeName, std::string("@ann"), {0, 4});
  s.addAttribute_value_range(NSUnderlineStyleAttributeName, NSInteger{NSUnderlineStyleNone}, {0, 4});
  s.addAttribute_value_range(NSForegroundColorAttributeName, kBlue, {0, 7});
  s.removeAttribute_range(NSForegroundColorAttributeName, {0, 7});
  // Index 1 lies inside the linked span, so link, font and the absence of colour can all be
  // checked at one place.
  const auto attributes = s.attributesAtIndex_effectiveRange(1);
  ASSERT_TRUE(attributeAs<std::string>(attributes, NSLinkAttributeName));
  EXPECT_EQ(*attributeAs<std::string>(attributes, NSLinkAttributeName), "@ann");
  EXPECT_EQ(attributeAs<UIFont>(attributes, NSFontAttributeName)->pointSize(), 15);
  EXPECT_FALSE(attributeAs<UIColor>(attributes, NSForegroundColorAttributeName));
}

TEST(NSAttributedStringTest, ReplacedTextTakesNeighbouringAttributes) {
  struct Case {
    const char* name;
    NSRange range;
    std::string insert;
    std::vector<std::string> expected;
  };
  // Start: "ab" red, "cd" blue.
  const Case cases[] = {
      {"insertion takes the character before", {2, 0}, "X", {"0+3:red", "3+2:blue"}},
      {"insertion at the start takes the one after", {0, 0}, "X", {"0+3:red", "3+2:blue"}},
      {"replacement takes the first replaced", {1, 2}, "XYZ", {"0+4:red", "4+1:blue"}},
      {"deletion keeps the rest", {1, 2}, "", {"0+1:red", "1+1:blue"}},
  };
  for (const auto& c : cases) {
    // Each case starts from a fresh "abcd", with units 0–1 red and 2–3 blue. For example,
    // replacing {1,2} ("bc") with "XYZ" takes red from 'b', giving 0+4 red and the final 'd' blue.
    NSMutableAttributedString s("abcd");
    s.addAttribute_value_range(NSForegroundColorAttributeName, kRed, {0, 2});
    s.addAttribute_value_range(NSForegroundColorAttributeName, kBlue, {2, 2});
    s.replaceCharactersInRange_withString(c.range, c.insert);
    EXPECT_EQ(colourStretches(s), c.expected) << c.name;
  }
}

TEST(NSAttributedStringTest, RangesPastTheEndAreClipped) {
  NSMutableAttributedString s("abc");
  // {2,10} is clipped to {2,1}, so only 'c' turns red. {9,1} lies wholly past the end, so the blue
  // lands nowhere.
  s.addAttribute_value_range(NSForegroundColorAttributeName, kRed, {2, 10});
  s.addAttribute_value_range(NSForegroundColorAttributeName, kBlue, {9, 1});
  EXPECT_EQ(colourStretches(s), (std::vector<std::string>{"0+2:-", "2+1:red"}));
  // {1,100} is clipped to the 2 units after 'a', leaving "a".
  s.deleteCharactersInRange({1, 100});
  EXPECT_EQ(s.string(), "a");
  // A range that starts past the end gives an empty substring rather than failing. Likewise, the
  // index-7 lookup below answers null.
  EXPECT_EQ(s.attributedSubstringFromRange({5, 5}).length(), 0u);
  EXPECT_EQ(s.attribute_atIndex_effectiveRange(NSForegroundColorAttributeName, 7), nullptr);
}

TEST(NSAttributedStringTest, SubstringsAppendsAndAttachments) {
  NSMutableAttributedString s("hello");
  s.addAttribute_value_range(NSForegroundColorAttributeName, kRed, {1, 3});
  // {2,3} of "hello" is "llo". Red covered units 1–3, so units 2–3 become red at 0+2 in the
  // substring, and 'o' has no colour.
  const auto sub = s.attributedSubstringFromRange({2, 3});
  EXPECT_EQ(sub.string(), "llo");
  EXPECT_EQ(colourStretches(sub), (std::vector<std::string>{"0+2:red", "2+1:-"}));

  auto attachment = NSTextAttachment::init();
  // The attachment string is a single NSAttachmentCharacter unit that carries the attachment under
  // NSAttachmentAttributeName.
  s.appendAttributedString(NSAttributedString::attributedStringWithAttachment(attachment));
  ASSERT_EQ(s.length(), 6u);
  EXPECT_EQ(s.utf16()[5], NSAttachmentCharacter);
  const auto held = attributeAs<std::shared_ptr<NSTextAttachment>>(s.attributesAtIndex_effectiveRange(5),
                                                                    NSAttachmentAttributeName);
  ASSERT_TRUE(held);
  // This compares the shared_ptr values, so the text holds the very attachment object that was
  // created.
  EXPECT_EQ(*held, attachment);

  // Equal texts with equal attributes compare equal however they were built.
  NSMutableAttributedString built("he");
  built.appendAttributedString(NSAttributedString("llo"));
  built.addAttribute_value_range(NSForegroundColorAttributeName, kRed, {1, 3});
  // The substring {0,5} leaves out the attachment unit. It matches "he" + "llo" coloured red over
  // 1+3, even though the two were built differently.
  EXPECT_EQ(built, s.attributedSubstringFromRange({0, 5}));
}

}  // namespace
