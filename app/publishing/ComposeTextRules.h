#pragma once
// The compose screen's text rules, counted in UTF-16 units as the platform
// counts (an emoji outside the basic plane is 2): the 140-unit limit,
// insertion at the cursor, removing a deselected tag, the emoji board's
// delete key, the emoji test and the checks of a work before sending.

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"

class ComposeTextRules {
 public:
  ComposeTextRules() = delete;

  static constexpr unsigned long kMaxLength = 140;

  struct Edit {
    std::string text;
    // Where the cursor goes.
    unsigned long cursor = 0;
  };

  // A typed change: nothing when it may go through as typed; otherwise the
  // text to set instead (the text as it was when it already holds 140 units,
  // else the first 140 units of what it would have become).
  static std::optional<std::string> limitTypedChange(const std::string& text, NSRange range,
                                                     const std::string& replacement);
  // The first 140 units; a surrogate pair is never cut in two.
  static std::string cutToLimit(const std::string& text);
  // `insert` at `location`; nothing when the result would pass 140 units.
  static std::optional<Edit> insertAtCursor(const std::string& text, unsigned long location, const std::string& insert);
  // The first place of `tag`, with the blank right after it; the text as it
  // was when the tag is not there.
  static std::string removeFirstTag(const std::string& text, const std::string& tag);
  // The emoji board's delete key at `cursor`: both units of an emoji, else one.
  static std::optional<Edit> deleteBackward(const std::string& text, unsigned long cursor);
  static bool stringContainsEmoji(const std::string& text);
  // At least two "#" anywhere.
  static bool hasTopicMarks(const std::string& text);
  // Each selected tag without its two "#", followed by "|".
  static std::string tagsText(const std::vector<std::string>& topics, const std::vector<bool>& selected);
};
