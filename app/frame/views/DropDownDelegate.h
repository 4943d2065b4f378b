#pragma once
// What a drop-down filter list asks and tells its owner. Both operations are
// optional: an unanswered shouldShow lets the list show.

#include <optional>

#include "platform/ui/NSIndexPath.h"

class DropDownTableView;

class DropDownDelegate {
 public:
  virtual ~DropDownDelegate() = default;
  // NO keeps the list hidden.
  virtual std::optional<bool> shouldShowDropDownTableView(DropDownTableView&) { return std::nullopt; }
  // The row chosen (section 0), told after the list has begun to close.
  virtual void dropDownDelegateMethod_didSelectedIndex(DropDownTableView&, const NSIndexPath&) {}
};
