#pragma once
// A finger on the emoji keyboard's keys, for the tests of the screens that
// show it: a page is turned by a stroke across the grid, then the key itself
// is tapped where it shows, so a key a person cannot reach cannot be pressed.

#include <string>

class UITextInput;
class ZavoEmojiKeyboardView;

namespace EmojiKeys {

// Turns to the page holding the entry `token` and taps its key; NO (with the
// reason in `why`) when no key shows that entry or a finger cannot reach it.
bool press(ZavoEmojiKeyboardView& keyboard, const std::string& token, std::string* why = nullptr);
// Taps the delete key of the page shown.
bool pressDelete(ZavoEmojiKeyboardView& keyboard, std::string* why = nullptr);
// Everything selected and deleted, `text` typed, then the cursor placed at
// `cursor` (UTF-16 units) as a finger places it: how the tests of the
// screens with emoji keys set the text the keys then work on.
bool retype(UITextInput& input, const std::string& text, unsigned long cursor, std::string* why = nullptr);
// Strokes across the grid until `page` shows.
bool turnTo(ZavoEmojiKeyboardView& keyboard, unsigned long page, std::string* why = nullptr);

}  // namespace EmojiKeys
