#pragma once
// What a text view asks and tells its delegate (a scroll view delegate too).
// Every operation is optional: the defaults answer as the platform does for a
// delegate that leaves it out.

#include <string>

#include "platform/ui/UIScrollViewDelegate.h"

class UITextView;

class UITextViewDelegate : public virtual UIScrollViewDelegate {
 public:
  virtual bool textViewShouldBeginEditing(UITextView&) { return true; }
  virtual bool textViewShouldEndEditing(UITextView&) { return true; }
  virtual void textViewDidBeginEditing(UITextView&) {}
  virtual void textViewDidEndEditing(UITextView&) {}
  // `range` in UTF-16 units of the current text.
  virtual bool textView_shouldChangeTextInRange_replacementText(UITextView&, NSRange /*range*/,
                                                                const std::string& /*text*/) {
    return true;
  }
  virtual void textViewDidChange(UITextView&) {}
  virtual void textViewDidChangeSelection(UITextView&) {}
  // A tap on a link of a text view that is not editable; YES opens the address.
  virtual bool textView_shouldInteractWithURL_inRange(UITextView&, const std::string& /*url*/, NSRange /*range*/) {
    return true;
  }
};
