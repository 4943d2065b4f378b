/*
 * Wraps an ICU RegexPattern that is compiled once for each NSRegularExpression. Each query
 * converts the UTF-8 text to an ICU UnicodeString, makes its own matcher and reads the results
 * back, so ranges are in UTF-16 units of that string. Option bits map one by one to ICU flags. An
 * ICU failure during a query yields an empty result, nothing, false, or the text unchanged instead
 * of an error.
 */
#include "platform/foundation/NSRegularExpression.h"

#include <unicode/parseerr.h>
#include <unicode/regex.h>
#include <unicode/unistr.h>

struct NSRegularExpression::Impl {
  // A compiled pattern is safe to share between threads; matchers are not,
  // so each call makes its own.
  std::unique_ptr<icu::RegexPattern> compiled;
};

namespace {

icu::UnicodeString unicode(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

// Unknown option bits are ignored; for example, options 5 give case-insensitive plus multiline
// matching.
uint32_t icuFlags(unsigned options) {
  uint32_t flags = 0;
  if ((options & NSRegularExpressionCaseInsensitive) != 0) flags |= UREGEX_CASE_INSENSITIVE;
  if ((options & NSRegularExpressionDotMatchesLineSeparators) != 0) flags |= UREGEX_DOTALL;
  if ((options & NSRegularExpressionAnchorsMatchLines) != 0) flags |= UREGEX_MULTILINE;
  return flags;
}

// Group 0 is the whole match, so the loop runs groupCount()+1 times and front() always exists.
NSTextCheckingResult resultOf(icu::RegexMatcher& m) {
  NSTextCheckingResult result;
  UErrorCode status = U_ZERO_ERROR;
  for (int32_t g = 0; g <= m.groupCount(); ++g) {
    const int32_t start = m.start(g, status);
    const int32_t end = m.end(g, status);
    // ICU reports -1 for a group that took no part, which becomes {NSNotFound, 0}. Example: a
    // group spanning units 3 to 7 gives {3, 4}.
    result.groups.push_back(start < 0 ? NSRange{NSNotFound, 0}
                                      : NSRange{static_cast<unsigned long>(start), static_cast<unsigned long>(end - start)});
  }
  result.range = result.groups.front();
  return result;
}

}  // namespace

NSRange NSTextCheckingResult::rangeAtIndex(std::size_t index) const {
  return index < groups.size() ? groups[index] : NSRange{NSNotFound, 0};
}

NSRegularExpression::NSRegularExpression(std::string pattern, std::shared_ptr<Impl> impl)
    : pattern_(std::move(pattern)), impl_(std::move(impl)) {}

NSRegularExpression::~NSRegularExpression() = default;

std::shared_ptr<NSRegularExpression> NSRegularExpression::regularExpressionWithPattern_options_error(
    std::string_view pattern, unsigned options, NSError* error) {
  // ICU fills where.offset on a syntax error; the message quotes it.
  UParseError where{};
  UErrorCode status = U_ZERO_ERROR;
  auto impl = std::make_shared<Impl>();
  impl->compiled.reset(icu::RegexPattern::compile(unicode(pattern), icuFlags(options), where, status));
  if (U_FAILURE(status) || !impl->compiled) {
    if (error != nullptr) {
      *error = NSError{"NSCocoaErrorDomain", 2048,
                       "bad regular expression \"" + std::string(pattern) + "\" at offset " +
                           std::to_string(where.offset) + ": " + u_errorName(status)};
    }
    return nullptr;
  }
  // The pattern text is kept for pattern().
  return std::make_shared<NSRegularExpression>(std::string(pattern), std::move(impl));
}

bool NSRegularExpression::evaluateWholeMatch(std::string_view text, std::string_view pattern, unsigned options) {
  // Compiles the pattern on every call; a malformed pattern gives false and reports no error.
  const auto regex = regularExpressionWithPattern_options_error(pattern, options);
  return regex && regex->matchesWholeString(text);
}

std::vector<NSTextCheckingResult> NSRegularExpression::matchesInString(std::string_view text) const {
  const icu::UnicodeString input = unicode(text);
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<icu::RegexMatcher> m(impl_->compiled->matcher(input, status));
  std::vector<NSTextCheckingResult> results;
  if (U_FAILURE(status)) return results;
  while (m->find(status) && U_SUCCESS(status)) results.push_back(resultOf(*m));
  return results;
}

std::optional<NSTextCheckingResult> NSRegularExpression::firstMatchInString(std::string_view text) const {
  const icu::UnicodeString input = unicode(text);
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<icu::RegexMatcher> m(impl_->compiled->matcher(input, status));
  if (U_FAILURE(status) || !m->find(status) || U_FAILURE(status)) return std::nullopt;
  return resultOf(*m);
}

std::size_t NSRegularExpression::numberOfMatchesInString(std::string_view text) const {
  return matchesInString(text).size();
}

std::string NSRegularExpression::stringByReplacingMatchesInString_withTemplate(std::string_view text,
                                                                               std::string_view replacement) const {
  const icu::UnicodeString input = unicode(text);
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<icu::RegexMatcher> m(impl_->compiled->matcher(input, status));
  // On any ICU failure the input comes back unchanged.
  if (U_FAILURE(status)) return std::string(text);
  // replaceAll applies ICU's template syntax, where $n inserts group n.
  const icu::UnicodeString replaced = m->replaceAll(unicode(replacement), status);
  if (U_FAILURE(status)) return std::string(text);
  std::string out;
  replaced.toUTF8String(out);
  return out;
}

bool NSRegularExpression::matchesWholeString(std::string_view text) const {
  const icu::UnicodeString input = unicode(text);
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<icu::RegexMatcher> m(impl_->compiled->matcher(input, status));
  // matches requires the whole input to match, unlike find.
  return U_SUCCESS(status) && m->matches(status) && U_SUCCESS(status);
}
