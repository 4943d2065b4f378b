/*
 * Implements the editing drivers shared by text views and fields. Each driver first calls
 * beginIfNeeded, then sends its change through applyEdit. applyEdit clips the range, asks the
 * view's shouldChangeText unless composing, writes text_, puts the cursor after the inserted
 * units, sets or clears the marked range, and reports through textStorageDidChange and then
 * textDidChangeByUser. Setting the selection or the text in code skips the delegate. Every range
 * is in UTF-16 units, and clip keeps stored ranges inside the current text.
 */
#include "platform/ui/UITextInput.h"

#include "platform/foundation/Text.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UIResponder.h"

bool UITextInput::type(const std::string& text) {
  if (!beginIfNeeded()) return false;
  // Each composed character is a separate edit, so a two-unit emoji goes in whole. LF, CR or a
  // CRLF pair becomes pressReturn. The callback answers whether editing goes on, so characters
  // after a return that ended editing are not typed.
  Text::enumerateComposedCharacterSequences(text, [this](const std::string& character, NSRange) {
    if (character == "\n" || character == "\r" || character == "\r\n")
      pressReturn();
    else
      insertTypedText(character);
    // Return may have ended editing.
    return isEditingText();
  });
  // Answers true even when editing ended partway through the text.
  return true;
}

bool UITextInput::paste(const std::string& text) { return insertTypedText(text); }

bool UITextInput::insertTypedText(const std::string& text) {
  if (!beginIfNeeded()) return false;
  // An open composition is replaced before the selection is.
  applyEdit(marked_ ? *marked_ : selection_, text, false);
  return true;
}

bool UITextInput::deleteBackward() {
  if (!beginIfNeeded()) return false;
  // While composing, backspace drops the last composed character of the marked text and keeps the
  // rest marked: marked "ni" at {3,2} becomes "n" at {3,1}. Removing the final character adds 0
  // units, so applyEdit clears the mark.
  if (marked_) {
    const std::string composing =
        Text::fromUTF16(std::u16string_view(text_.utf16()).substr(marked_->location, marked_->length));
    const unsigned long units = Text::length(composing);
    const NSRange last = Text::rangeOfComposedCharacterSequenceAtIndex(composing, units - 1);
    applyEdit(*marked_, Text::substringToIndex(composing, last.location), true);
    return true;
  }
  NSRange range = selection_;
  // With a bare cursor the whole composed character before it goes: a cursor at 2 after an emoji
  // at {0,2} deletes {0,2}. At 0 nothing changes, but the call still answers true.
  if (range.length == 0) {
    if (range.location == 0) return true;
    range = Text::rangeOfComposedCharacterSequenceAtIndex(text_.utf16(), range.location - 1);
  }
  applyEdit(range, "", false);
  return true;
}

bool UITextInput::setMarkedText(const std::string& text) {
  if (!beginIfNeeded()) return false;
  applyEdit(marked_ ? *marked_ : selection_, text, true);
  return true;
}

bool UITextInput::unmarkText() {
  if (!beginIfNeeded()) return false;
  // No composition to commit, so no change is reported.
  if (!marked_) return true;
  // Committing keeps the characters and only forgets the range, yet still counts as a user change.
  marked_.reset();
  textDidChangeByUser();
  return true;
}

bool UITextInput::setSelection(NSRange range) {
  if (!beginIfNeeded()) return false;
  // Unlike setSelectedRange, a finger's selection is reported to the delegate.
  selection_ = clip(range);
  selectionDidChangeByUser();
  return true;
}

void UITextInput::setSelectedRange(NSRange range) { selection_ = clip(range); }

void UITextInput::reloadInputViews() {
  if (isEditingText()) showKeyboard();
}

void UITextInput::replaceTextInCode(const NSAttributedString& text) {
  // Captured before the text is replaced, because the range is the old length: replacing 5 units
  // with 3 gives {{0,5},3}.
  const TextChange change{{0, text_.length()}, text.length()};
  text_.setAttributedString(text);
  selection_ = {text_.length(), 0};
  marked_.reset();
  textStorageDidChange(change);
}

void UITextInput::showKeyboard() { UIKeyboard::shared().showFor(responder().shared_from_this(), inputView_); }

void UITextInput::hideKeyboard() { UIKeyboard::shared().hideFor(&responder()); }

// The responder may refuse or fail to become first responder, so the editing state is checked
// again afterwards instead of trusting the call.
bool UITextInput::beginIfNeeded() {
  if (isEditingText()) return true;
  responder().becomeFirstResponder();
  return isEditingText();
}

NSRange UITextInput::clip(NSRange range) const {
  const unsigned long size = text_.length();
  // Start is clamped to the length, then length to what remains: text of 4 with {6,3} gives {4,0},
  // and {2,10} gives {2,2}. Because start never exceeds size, size - start cannot wrap.
  const unsigned long start = std::min(range.location, size);
  return {start, std::min(range.length, size - start)};
}

bool UITextInput::applyEdit(NSRange range, const std::string& replacement, bool composing) {
  range = clip(range);
  // Composition is never asked. A refusal leaves the text, selection and mark untouched and
  // answers false.
  if (!composing && !shouldChangeText(range, replacement)) return false;
  // The delegate may have set the text itself before answering.
  range = clip(range);
  // An empty text has no attributes to extend, so the replacement takes the typing attributes.
  if (text_.length() == 0)
    text_.setAttributedString(NSAttributedString(replacement, typingAttributes()));
  else
    text_.replaceCharactersInRange_withString(range, replacement);
  // added counts UTF-16 units: "XYZ" over {1,2} of "abcd" gives "aXYZd" with the cursor at 4.
  const unsigned long added = Text::length(replacement);
  selection_ = {range.location + added, 0};
  // Empty composing text ends composition instead of leaving a zero-length mark.
  if (composing && added > 0)
    marked_ = NSRange{range.location, added};
  else
    marked_.reset();
  // Storage is updated before did-change, so handlers see the new layout.
  textStorageDidChange({range, added});
  textDidChangeByUser();
  return true;
}
