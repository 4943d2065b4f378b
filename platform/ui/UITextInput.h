#pragma once
// What text fields and text views share: the edited text with its selection
// and marked (composing) range, the keyboard traits and input view, and the
// drivers through which a person (a test, the device shell) edits.
//
// User edits and code differ as on the platform: every driver asks the
// delegate's should-change with the UTF-16 range and the replacement, then
// applies the change, moves the cursor after it and reports it (delegate
// did-change, the text-change notification, the editing-changed event).
// Setting the text in code does none of that, even from inside a delegate
// call. Composition (setMarkedText) changes the text and reports it without
// asking: the platform does not let a delegate veto a half-typed syllable;
// the committed text (insertText, type) is asked for as usual.

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/NSAttributedString.h"
#include "platform/ui/UITextInputMode.h"
#include "platform/ui/UITextInputTraits.h"

class UIView;
class UIResponder;

class UITextInput {
 public:
  virtual ~UITextInput() = default;

  // ---- Drivers. Each first begins editing as a tap would (a delegate may
  // refuse it); they answer NO when the input is not editing afterwards.
  // Key by key: each composed character is one change; "\n" presses return.
  bool type(const std::string& text);
  // One change replacing the selection (or the marked text).
  bool paste(const std::string& text);
  // Deletes the selection, else the whole composed character before the
  // cursor (both UTF-16 units of an emoji), else shortens the marked text.
  bool deleteBackward();
  // Replaces the marked text (or the selection) with `text`, marked as still
  // composing; empty text removes it and ends composition.
  bool setMarkedText(const std::string& text);
  // Commits the marked text as it stands.
  bool unmarkText();
  virtual bool pressReturn() = 0;
  // A finger placing the cursor or selecting.
  bool setSelection(NSRange range);
  // One keystroke's text: replaces the marked text, else the selection.
  bool insertTypedText(const std::string& text);

  // ---- State
  NSRange selectedRange() const { return selection_; }
  // In code: clipped to the text; nothing is reported.
  void setSelectedRange(NSRange range);
  std::optional<NSRange> markedTextRange() const { return marked_; }
  bool hasText() const { return text_.length() > 0; }
  std::shared_ptr<UITextInputMode> textInputMode() const { return UITextInputMode::currentInputMode(); }

  UIKeyboardType keyboardType() const { return keyboardType_; }
  void setKeyboardType(UIKeyboardType type) { keyboardType_ = type; }
  UIReturnKeyType returnKeyType() const { return returnKeyType_; }
  void setReturnKeyType(UIReturnKeyType type) { returnKeyType_ = type; }
  bool isSecureTextEntry() const { return secure_; }
  void setSecureTextEntry(bool on) { secure_ = on; }
  UITextAutocapitalizationType autocapitalizationType() const { return autocapitalization_; }
  void setAutocapitalizationType(UITextAutocapitalizationType t) { autocapitalization_ = t; }
  UITextAutocorrectionType autocorrectionType() const { return autocorrection_; }
  void setAutocorrectionType(UITextAutocorrectionType t) { autocorrection_ = t; }
  bool enablesReturnKeyAutomatically() const { return returnKeyAutomatic_; }
  void setEnablesReturnKeyAutomatically(bool on) { returnKeyAutomatic_ = on; }

  // The view shown instead of the system keys; it takes effect when the
  // input next becomes first responder or reloads its input views.
  std::shared_ptr<UIView> inputView() const { return inputView_; }
  void setInputView(const std::shared_ptr<UIView>& view) { inputView_ = view; }
  // While first responder: shows the keyboard again with the current input view.
  void reloadInputViews();

 protected:
  // ---- The view's side
  virtual UIResponder& responder() = 0;
  virtual bool isEditingText() const = 0;
  // Attributes of typed text where there is none to take them from.
  virtual NSAttributes typingAttributes() const = 0;
  virtual bool shouldChangeText(NSRange range, const std::string& replacement) = 0;
  virtual void textDidChangeByUser() = 0;
  // What a change of the text did: `range` (of the text before it) now holds
  // `replacementLength` units. Setting the text, its font or its colour in
  // code covers the whole text; `charactersKept` marks a change of colour
  // only, which moves no character.
  struct TextChange {
    NSRange range;
    unsigned long replacementLength = 0;
    bool charactersKept = false;
  };
  // After every change of the text, by a person or by code.
  virtual void textStorageDidChange(const TextChange&) {}
  virtual void selectionDidChangeByUser() {}

  // The text in code: the cursor goes to the end; composition ends; nothing is reported.
  void replaceTextInCode(const NSAttributedString& text);
  void showKeyboard();
  void hideKeyboard();
  // Ends composition when editing ends.
  void endComposition() { marked_.reset(); }
  // Begins editing as a tap would, unless already editing; answers whether editing.
  bool beginIfNeeded();

  NSMutableAttributedString text_;

 private:
  bool applyEdit(NSRange range, const std::string& replacement, bool composing);
  NSRange clip(NSRange range) const;

  NSRange selection_;
  std::optional<NSRange> marked_;
  UIKeyboardType keyboardType_ = UIKeyboardType::Default;
  UIReturnKeyType returnKeyType_ = UIReturnKeyType::Default;
  UITextAutocapitalizationType autocapitalization_ = UITextAutocapitalizationType::Sentences;
  UITextAutocorrectionType autocorrection_ = UITextAutocorrectionType::Default;
  bool secure_ = false;
  bool returnKeyAutomatic_ = false;
  std::shared_ptr<UIView> inputView_;
};
