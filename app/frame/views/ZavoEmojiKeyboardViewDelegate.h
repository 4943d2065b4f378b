#pragma once
// What the emoji keyboard tells its owner. Both operations are optional.

#include <string>

class ZavoEmojiKeyboardView;

class ZavoEmojiKeyboardViewDelegate {
 public:
  virtual ~ZavoEmojiKeyboardViewDelegate() = default;

  // An emoji was tapped: its token, the bracketed name ("[smile]").
  virtual void ZavoEmojiKeyboardView_didSelectEmoji(ZavoEmojiKeyboardView&, const std::string& /*text*/) {}
  // The delete key was tapped.
  virtual void userdidClickBackButtonForZavoEmojiKeyboardView(ZavoEmojiKeyboardView&) {}
};
