#include "app/frame/views/ReferenceScan.h"

#include "platform/foundation/Text.h"

namespace {

// The first position after `start` holding one of the enders, else the length.
std::size_t endOfReference(std::u16string_view text, std::size_t start, std::u16string_view enders) {
  const std::size_t found = text.find_first_of(enders, start + 1);
  return found == std::u16string_view::npos ? text.size() : found;
}

bool startsReference(std::u16string_view text, std::size_t i, char16_t mark) {
  return text[i] == mark && (i + 1 == text.size() || text[i + 1] != mark);
}

// An "@" names someone only when a name follows it: one that ends at once
// (the text's end, a blank, a line feed or the next "@") names nobody.
bool startsMention(std::u16string_view text, std::size_t i, std::u16string_view enders) {
  return text[i] == u'@' && i + 1 < text.size() && enders.find(text[i + 1]) == std::u16string_view::npos;
}

}  // namespace

namespace ReferenceScan {

std::vector<NSRange> scan(std::u16string_view text, Kinds kinds) {
  struct Check {
    char16_t mark;
    std::u16string_view enders;
  };
  static constexpr Check kMention{u'@', u" @\n"};
  static constexpr Check kTag{u'#', u"# \n"};

  std::vector<NSRange> ranges;
  const std::size_t length = text.size();
  for (std::size_t i = 0; i < length; ++i) {
    for (const Check* check : {&kMention, &kTag}) {
      if (check == &kTag && kinds == Kinds::MentionsOnly) continue;
      const bool starts = check == &kMention ? startsMention(text, i, check->enders)
                                             : startsReference(text, i, check->mark);
      if (!starts) continue;
      const std::size_t end = endOfReference(text, i, check->enders);
      ranges.push_back(NSMakeRange(i, end - i));
      if (end == length) return ranges;
      // The ender is looked at on the next turn.
      i = end - 1;
    }
  }
  return ranges;
}

std::vector<NSRange> scan(std::string_view utf8, Kinds kinds) { return scan(Text::toUTF16(utf8), kinds); }

}  // namespace ReferenceScan
