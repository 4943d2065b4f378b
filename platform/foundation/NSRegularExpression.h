#pragma once
// Regular expressions on ICU with match ranges in UTF-16 units, the way the
// app counts text. The pattern syntax is ICU's (close to the platform's).

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/Geometry.h"

enum NSRegularExpressionOptions : unsigned {
  NSRegularExpressionCaseInsensitive = 1,
  NSRegularExpressionDotMatchesLineSeparators = 2,
  NSRegularExpressionAnchorsMatchLines = 4,
};

struct NSTextCheckingResult {
  // The whole match.
  NSRange range;
  // Index 0 is the whole match, then each capture group ({NSNotFound, 0} for
  // a group that took no part).
  std::vector<NSRange> groups;

  NSRange rangeAtIndex(std::size_t index) const;
  std::size_t numberOfRanges() const { return groups.size(); }
};

class NSRegularExpression {
 public:
  // Nothing, with an error naming the problem, for a malformed pattern.
  static std::shared_ptr<NSRegularExpression> regularExpressionWithPattern_options_error(std::string_view pattern,
                                                                                          unsigned options,
                                                                                          NSError* error = nullptr);
  // Whether the whole text matches (the predicate SELF MATCHES); false for a
  // malformed pattern.
  static bool evaluateWholeMatch(std::string_view text, std::string_view pattern, unsigned options = 0);

  // Every non-overlapping match, in order.
  std::vector<NSTextCheckingResult> matchesInString(std::string_view text) const;
  std::optional<NSTextCheckingResult> firstMatchInString(std::string_view text) const;
  std::size_t numberOfMatchesInString(std::string_view text) const;
  // Replaces every match with `replacement`, where $1.. name capture groups.
  std::string stringByReplacingMatchesInString_withTemplate(std::string_view text,
                                                            std::string_view replacement) const;
  bool matchesWholeString(std::string_view text) const;

  const std::string& pattern() const { return pattern_; }

  struct Impl;
  NSRegularExpression(std::string pattern, std::shared_ptr<Impl> impl);
  ~NSRegularExpression();

 private:
  std::string pattern_;
  std::shared_ptr<Impl> impl_;
};
