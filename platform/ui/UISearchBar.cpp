/*
 * Runs the search bar's editing flow. Taking focus asks the delegate, changes focus under a
 * keyboard handover, tells the delegate and then each live listener, and raises the keyboard;
 * resigning, or leaving the window, goes through endEditing. Each user edit (typing, deleting
 * back, the clear button) passes through replace, which lets the delegate veto it and then
 * announces the new text, while setText skips all of it. Most entry points hold a shared_ptr to
 * the bar, so a callback that drops the bar's last outside owner cannot destroy it mid-call.
 */
#include "platform/ui/UISearchBar.h"

#include "platform/foundation/Text.h"
#include "platform/ui/UIKeyboard.h"

template <typename Fn>
void UISearchBar::tellListeners(const Fn& fn) {
  // Iterates over a copy, so a listener added while the others are told does not disturb the loop;
  // expired entries are skipped but stay in the list.
  const auto listeners = listeners_;
  for (const auto& w : listeners)
    if (auto l = w.lock()) fn(*l);
}

void UISearchBar::addListener(const std::weak_ptr<Listener>& listener) { listeners_.push_back(listener); }

CGSize UISearchBar::sizeThatFits(CGSize) const { return CGSizeMake(bounds().size.width, 44); }

bool UISearchBar::becomeFirstResponder() {
  // An already focused bar succeeds without asking the delegate again or announcing a second
  // begin.
  if (isFirstResponder()) return true;
  // shared_from_this needs the bar to be owned by a shared_ptr; keep holds the bar alive through
  // the delegate and listener calls below.
  auto keep = shared_from_this();
  // A missing delegate, or one that leaves the answer at nullopt, counts as yes through
  // value_or(true).
  if (auto d = delegate(); d && !d->searchBarShouldBeginEditing(*this).value_or(true)) return false;
  {
    // Focus handed over from another input keeps the keyboard up.
    const UIKeyboard::Handover handover;
    // The handover object lives only for the focus change itself and is gone before the delegate
    // and listeners hear of it.
    if (!UIView::becomeFirstResponder()) return false;
  }
  if (auto d = delegate()) d->searchBarTextDidBeginEditing(*this);
  // Listeners hear after the delegate, so a search controller activates only once the delegate's
  // didBegin has run.
  tellListeners([this](Listener& l) { l.searchBarDidBeginEditing(*this); });
  // Its field raises the system keys as a text field does.
  if (isFirstResponder()) UIKeyboard::shared().showFor(keep, nullptr);
  return true;
}

bool UISearchBar::resignFirstResponder() {
  // A bar without focus resigns trivially, with no question to the delegate.
  if (!isFirstResponder()) return true;
  auto keep = shared_from_this();
  // Only an explicit false from the delegate keeps focus, and then the call returns false.
  if (auto d = delegate(); d && !d->searchBarShouldEndEditing(*this).value_or(true)) return false;
  endEditing();
  return true;
}

// Does not ask searchBarShouldEndEditing; resignFirstResponder calls it only after the delegate
// has agreed, and willMoveToWindow calls it without asking.
void UISearchBar::endEditing() {
  UIView::resignFirstResponder();
  if (auto d = delegate()) d->searchBarTextDidEndEditing(*this);
  UIKeyboard::shared().hideFor(this);
}

void UISearchBar::willMoveToWindow(const std::shared_ptr<UIWindow>& newWindow) {
  UIView::willMoveToWindow(newWindow);
  // A bar that leaves its window stops editing whatever its delegate says,
  // and takes the keyboard with it.
  if (!newWindow && isFirstResponder()) {
    auto keep = shared_from_this();
    endEditing();
  }
}

// The caller computes newText; range and replacement are only what the delegate sees. For text
// "ab" and insertText("c"), the range is {2, 0}, the replacement "c" and newText "abc". On a veto
// nothing changes and false is returned.
bool UISearchBar::replace(NSRange range, const std::string& replacement, std::string newText) {
  auto keep = shared_from_this();
  if (auto d = delegate(); d && !d->searchBar_shouldChangeTextInRange_replacementText(*this, range, replacement)
                                     .value_or(true))
    return false;
  text_ = std::move(newText);
  if (auto d = delegate()) d->searchBar_textDidChange(*this, text_);
  tellListeners([this](Listener& l) { l.searchBarDidChangeText(*this); });
  return true;
}

bool UISearchBar::insertText(const std::string& text) {
  // Typing into an unfocused bar first tries to take focus; if the delegate refuses, nothing is
  // inserted.
  if (!isFirstResponder() && !becomeFirstResponder()) return false;
  const unsigned long end = Text::length(text_);
  replace(NSMakeRange(end, 0), text, text_ + text);
  return true;
}

void UISearchBar::deleteBackward() {
  const unsigned long length = Text::length(text_);
  // Empty text has nothing to delete, so no delegate call is made.
  if (length == 0) return;
  // The whole last character (an emoji with its modifiers goes at once).
  const NSRange last = Text::rangeOfComposedCharacterSequenceAtIndex(text_, length - 1);
  // The new text is the prefix up to the start of the last composed sequence, so that whole
  // sequence is dropped.
  replace(last, "", Text::substringToIndex(text_, last.location));
}

void UISearchBar::clearText() {
  // Empty text produces no callbacks at all.
  if (text_.empty()) return;
  replace(NSMakeRange(0, Text::length(text_)), "", "");
}

void UISearchBar::pressSearchButton() {
  auto keep = shared_from_this();
  if (auto d = delegate()) d->searchBarSearchButtonClicked(*this);
  tellListeners([this](Listener& l) { l.searchBarDidPressSearch(*this); });
}

void UISearchBar::pressCancelButton() {
  auto keep = shared_from_this();
  if (auto d = delegate()) d->searchBarCancelButtonClicked(*this);
  tellListeners([this](Listener& l) { l.searchBarDidPressCancel(*this); });
}

// Every touch end on the bar tries to focus it, with no hit test of its own.
void UISearchBar::touchesEnded_withEvent(const UITouchSet&, UIEvent*) { becomeFirstResponder(); }

void UISearchBar::describeForDump(DumpLine& line) const {
  UIView::describeForDump(line);
  // The dump shows the placeholder while the text is empty.
  line.text = text_.empty() ? placeholder_ : text_;
  if (isFirstResponder()) line.flags.push_back("focused");
  if (showsCancel_) line.flags.push_back("cancel");
}
