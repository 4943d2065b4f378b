/*
 * The setters store the placeholder or its colour and ask for a redraw. While the placeholder
 * shows, the dump line carries it, flagged first.
 */
#include "platform/ui/PlaceholderTextView.h"

void PlaceholderTextView::setPlaceholder(const std::string& text) {
  placeholder_ = text;
  setNeedsDisplay();
}

void PlaceholderTextView::setPlaceholderColor(const UIColor& color) {
  placeholderColor_ = color;
  setNeedsDisplay();
}

void PlaceholderTextView::describeForDump(DumpLine& line) const {
  UITextView::describeForDump(line);
  if (!isShowingPlaceholder()) return;
  line.text = placeholder_;
  line.flags.insert(line.flags.begin(), "placeholder");
}
