// The constraint list of a view (declared in UIView.h).

#include <algorithm>

#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIView.h"

// Keeps a view's list of layout constraints and each constraint's back-link to its holder. Adding
// takes a constraint from any other holder first and skips duplicates. Adding and removing both
// mark the view for layout, and the plural forms apply the single ones in order.
void UIView::addConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint) {
  if (!constraint) return;
  if (auto holder = constraint->holder(); holder && holder.get() != this) holder->removeConstraint(constraint);
  if (std::find(constraints_.begin(), constraints_.end(), constraint) == constraints_.end())
    constraints_.push_back(constraint);
  constraint->setHolder(weak_from_this());
  setNeedsLayout();
}

void UIView::addConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints) {
  for (const auto& c : constraints) addConstraint(c);
}

void UIView::removeConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint) {
  auto it = std::find(constraints_.begin(), constraints_.end(), constraint);
  if (it == constraints_.end()) return;
  constraints_.erase(it);
  // Clearing the holder keeps the constraint from naming a view that no longer lists it.
  constraint->setHolder({});
  setNeedsLayout();
}

void UIView::removeConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints) {
  for (const auto& c : constraints) removeConstraint(c);
}
