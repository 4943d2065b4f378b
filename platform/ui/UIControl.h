#pragma once
// A control: enabled, selected and highlighted state, and target-action
// lists. Actions run in the order they were added; adding the same target and
// action name again only widens its events, so a reused cell never fires
// twice (an unnamed action is always added).
// A finger going down sends touch-down; lifting inside the bounds (with the
// platform's 70-point slop) sends touch-up-inside, elsewhere touch-up-outside.
// A disabled control takes no touches: they go to whatever lies beneath.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UIView.h"

class UIControl : public UIView {
 public:
  using Action = std::function<void(UIControl& sender)>;

  explicit UIControl(const CGRect& frame = CGRectZero);

  // `target` may be null; a shared target is held weakly and its actions are
  // skipped once it is gone.
  void addTarget_action_forControlEvents(const std::shared_ptr<void>& target, const std::string& action,
                                         std::uint32_t events, Action fn);
  // A null target matches every target, an empty action every action.
  void removeTarget_action_forControlEvents(const void* target, const std::string& action, std::uint32_t events);
  // Names of the actions for an event, in the order they run.
  std::vector<std::string> actionsForControlEvents(std::uint32_t events) const;
  void sendActionsForControlEvents(std::uint32_t events);

  bool isEnabled() const { return enabled_; }
  void setEnabled(bool on);
  bool isSelected() const { return selected_; }
  void setSelected(bool on);
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool on);
  std::uint32_t state() const;
  bool isTracking() const { return tracking_; }
  bool isTouchInside() const { return touchInside_; }

  virtual bool beginTrackingWithTouch_withEvent(UITouch&, UIEvent*) { return true; }
  virtual bool continueTrackingWithTouch_withEvent(UITouch&, UIEvent*) { return true; }
  virtual void endTrackingWithTouch_withEvent(UITouch*, UIEvent*) {}
  virtual void cancelTrackingWithEvent(UIEvent*) {}

  void touchesBegan_withEvent(const UITouchSet& touches, UIEvent* event) override;
  void touchesMoved_withEvent(const UITouchSet& touches, UIEvent* event) override;
  void touchesEnded_withEvent(const UITouchSet& touches, UIEvent* event) override;
  void touchesCancelled_withEvent(const UITouchSet& touches, UIEvent* event) override;

  bool takesTouches() const override { return enabled_ && UIView::takesTouches(); }
  void describeForDump(DumpLine& line) const override;

 protected:
  // State changed (enabled, selected, highlighted): controls refresh what they show.
  virtual void stateDidChange() {}

 private:
  struct Entry {
    const void* key;
    std::weak_ptr<void> target;
    bool held;
    std::string action;
    std::uint32_t events;
    Action fn;
  };
  bool insideWithSlop(CGPoint point) const;

  std::vector<Entry> entries_;
  bool enabled_ = true;
  bool selected_ = false;
  bool highlighted_ = false;
  bool tracking_ = false;
  bool touchInside_ = false;
};
