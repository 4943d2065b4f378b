/*
 * A 44-point square button that copies a bar button item's title, image, enabled state, tag and
 * tint. It holds the item weakly, so the button never keeps the item alive.
 */
#include "platform/ui/BarButtonView.h"

#include "platform/ui/UIBarButtonItem.h"

BarButtonView::BarButtonView(const std::shared_ptr<UIBarButtonItem>& item)
    : UIButton(CGRectMake(0, 0, 44, 44)), item_(item) {}

void BarButtonView::connect() {
  // The action casts the sender back to a BarButtonView and looks up the item at tap time, so a
  // tap after the item is gone does nothing.
  addTarget_action_forControlEvents(nullptr, "performItemAction", UIControlEventTouchUpInside, [](UIControl& sender) {
    if (auto item = static_cast<BarButtonView&>(sender).item()) item->performAction();
  });
  refresh();
}

void BarButtonView::refresh() {
  auto item = item_.lock();
  if (!item) return;
  setTitle_forState(item->displayTitle(), UIControlStateNormal);
  setImage_forState(item->image(), UIControlStateNormal);
  setEnabled(item->isEnabled());
  setTag(item->tag());
  setTintColor(item->tintColor());
}

void BarButtonView::describeForDump(DumpLine& line) const {
  UIButton::describeForDump(line);
  auto item = item_.lock();
  // The system name goes first among the flags, and only on a button that shows no text.
  if (item && line.text.empty() && !item->systemItemName().empty())
    line.flags.insert(line.flags.begin(), "system=" + item->systemItemName());
}
