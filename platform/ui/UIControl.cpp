/*
 * Implements a control's target-action table and its touch tracking. touchesBegan asks
 * beginTracking, highlights the control and sends touch-down. Moves recompute whether the touch is
 * inside, with slop, and send drag events. Ending or cancelling clears tracking and highlight,
 * calls the tracking hook, then sends touch-up or cancel. Each state setter returns early when
 * nothing changes and calls stateDidChange only on a real change.
 */
#include "platform/ui/UIControl.h"

#include <algorithm>

#include "platform/ui/UITouch.h"

UIControl::UIControl(const CGRect& frame) : UIView(frame) {}

void UIControl::addTarget_action_forControlEvents(const std::shared_ptr<void>& target, const std::string& action,
                                                  std::uint32_t events, Action fn) {
  // The raw pointer is the identity used for matching and removal, and it stays usable after the
  // weak reference expires.
  const void* key = target.get();
  for (auto& e : entries_) {
    if (!action.empty() && e.key == key && e.action == action) {
      e.events |= events;
      return;
    }
  }
  // held records whether a target was given at all. A null target's action therefore always runs,
  // while a given target's action is skipped once that target expires.
  entries_.push_back({key, target, target != nullptr, action, events, std::move(fn)});
}

void UIControl::removeTarget_action_forControlEvents(const void* target, const std::string& action,
                                                     std::uint32_t events) {
  for (auto& e : entries_)
    if ((!target || e.key == target) && (action.empty() || e.action == action)) e.events &= ~events;
  // Entries left with no events are dropped.
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.events == 0; }),
                 entries_.end());
}

std::vector<std::string> UIControl::actionsForControlEvents(std::uint32_t events) const {
  std::vector<std::string> names;
  for (const auto& e : entries_)
    if (e.events & events) names.push_back(e.action);
  return names;
}

void UIControl::sendActionsForControlEvents(std::uint32_t events) {
  // Keeps this control alive while actions run, in case one drops the last outside reference.
  auto keep = weak_from_this().lock();
  // Due entries are copied first, so actions that add or remove targets do not disturb this send.
  std::vector<Entry> due;
  for (const auto& e : entries_)
    if (e.events & events) due.push_back(e);
  for (const auto& e : due) {
    if (e.held && e.target.expired()) continue;
    if (e.fn) e.fn(*this);
  }
}

void UIControl::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // A disabled control cannot stay highlighted, and the single stateDidChange call covers both
  // changes.
  if (!on) highlighted_ = false;
  stateDidChange();
}

void UIControl::setSelected(bool on) {
  if (selected_ == on) return;
  selected_ = on;
  stateDidChange();
}

void UIControl::setHighlighted(bool on) {
  if (highlighted_ == on) return;
  highlighted_ = on;
  stateDidChange();
}

std::uint32_t UIControl::state() const {
  std::uint32_t s = UIControlStateNormal;
  if (highlighted_) s |= UIControlStateHighlighted;
  if (!enabled_) s |= UIControlStateDisabled;
  if (selected_) s |= UIControlStateSelected;
  return s;
}

bool UIControl::insideWithSlop(CGPoint p) const {
  constexpr CGFloat slop = 70;
  // Grows the bounds by 70 points on every side: a 44x44 control accepts points from -70 to 114 on
  // each axis.
  return CGRectContainsPoint(CGRectInset(bounds(), -slop, -slop), p);
}

void UIControl::touchesBegan_withEvent(const UITouchSet& touches, UIEvent* event) {
  // Only the first touch of the set is tracked.
  if (!enabled_ || touches.empty()) return;
  auto& touch = *touches.front();
  // If the subclass refuses to begin, the control stays untracked, so later moves and ends for
  // this touch are ignored.
  if (!beginTrackingWithTouch_withEvent(touch, event)) return;
  tracking_ = true;
  touchInside_ = true;
  setHighlighted(true);
  std::uint32_t events = UIControlEventTouchDown;
  if (touch.tapCount() > 1) events |= UIControlEventTouchDownRepeat;
  sendActionsForControlEvents(events);
}

void UIControl::touchesMoved_withEvent(const UITouchSet& touches, UIEvent* event) {
  if (!tracking_ || touches.empty()) return;
  auto& touch = *touches.front();
  const auto self = shared_from_this();
  const bool inside = insideWithSlop(touch.locationInView(self));
  // If the subclass stops tracking mid-drag, no drag or touch-up event is sent, and the ending
  // touch is ignored.
  if (!continueTrackingWithTouch_withEvent(touch, event)) {
    tracking_ = false;
    setHighlighted(false);
    return;
  }
  std::uint32_t events = inside ? UIControlEventTouchDragInside : UIControlEventTouchDragOutside;
  // Enter or exit is added only when inside-ness flips: moving from inside to outside sends
  // DragOutside|DragExit, and the next move outside sends only DragOutside.
  if (inside != touchInside_) events |= inside ? UIControlEventTouchDragEnter : UIControlEventTouchDragExit;
  touchInside_ = inside;
  setHighlighted(inside);
  sendActionsForControlEvents(events);
}

void UIControl::touchesEnded_withEvent(const UITouchSet& touches, UIEvent* event) {
  if (!tracking_ || touches.empty()) return;
  auto& touch = *touches.front();
  const bool inside = insideWithSlop(touch.locationInView(shared_from_this()));
  // Tracking and highlight are cleared before the hook and the actions run, so both see a control
  // that is no longer tracking.
  tracking_ = false;
  touchInside_ = inside;
  setHighlighted(false);
  endTrackingWithTouch_withEvent(&touch, event);
  sendActionsForControlEvents(inside ? UIControlEventTouchUpInside : UIControlEventTouchUpOutside);
}

void UIControl::touchesCancelled_withEvent(const UITouchSet&, UIEvent* event) {
  if (!tracking_) return;
  tracking_ = false;
  touchInside_ = false;
  setHighlighted(false);
  cancelTrackingWithEvent(event);
  sendActionsForControlEvents(UIControlEventTouchCancel);
}

void UIControl::describeForDump(DumpLine& line) const {
  UIView::describeForDump(line);
  if (selected_) line.flags.push_back("selected");
  if (!enabled_) {
    line.flags.push_back("disabled");
    // The dump marks a disabled control both as a flag and in its own field.
    line.disabled = true;
  }
}
