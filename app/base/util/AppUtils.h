#pragma once
// Emoji travel as plain-text tokens ("[smile]"); screens turn the tokens the
// emoji table "EmojisList" knows back into emoji just before display.

#include <optional>
#include <string>

class AppUtils {
 public:
  AppUtils() = delete;

  // The text with every known token replaced by its emoji; unknown tokens,
  // names with other characters than ASCII letters, digits and "_", lone or
  // nested brackets stay as they are. Nothing or the empty text gives the
  // empty text. The table is read on every call; without it nothing is
  // replaced. It is for showing: of a text longer than any view shows
  // (TextLayout::kMostUnits), only that start is read, given back ending in
  // "…", so a long text costs what shows.
  static std::string replaceTextWithEmoji(const std::optional<std::string>& text);
  static std::string replaceTextWithEmoji(const std::string& text);
};
