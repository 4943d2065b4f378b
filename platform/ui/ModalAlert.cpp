/*
 * Keeps the list of showing alerts in the order they were shown and drives a button press through
 * the subclass's delegate calls. The list owns its alerts, so each stays alive while it shows;
 * markShown and markHidden keep the list free of duplicates.
 */
#include "platform/ui/ModalAlert.h"

#include <algorithm>

namespace {
std::vector<std::shared_ptr<ModalAlert>>& registry() {
  static std::vector<std::shared_ptr<ModalAlert>> shown;
  return shown;
}
}  // namespace

std::string ModalAlert::buttonTitleAtIndex(NSInteger index) const {
  if (index < 0 || index >= numberOfButtons()) return {};
  return buttons_[static_cast<std::size_t>(index)];
}

NSInteger ModalAlert::addButtonWithTitle(const std::string& title) {
  buttons_.push_back(title);
  return numberOfButtons() - 1;
}

bool ModalAlert::tapButtonAtIndex(NSInteger index) {
  if (!visible_ || index < 0 || index >= numberOfButtons()) return false;
  dismissWithIndex(index, true);
  return true;
}

bool ModalAlert::tapButtonWithTitle(const std::string& title) {
  auto it = std::find(buttons_.begin(), buttons_.end(), title);
  // When titles repeat, the first button with that title is pressed.
  return it != buttons_.end() && tapButtonAtIndex(static_cast<NSInteger>(it - buttons_.begin()));
}

void ModalAlert::dismissWithIndex(NSInteger index, bool clicked) {
  if (!visible_) return;
  // markHidden drops the list's reference, so this one keeps the alert alive through didDismiss;
  // the order is click, will-dismiss, hidden, did-dismiss.
  auto keep = shared_from_this();
  if (clicked) notifyClicked(index);
  notifyWillDismiss(index);
  markHidden();
  notifyDidDismiss(index);
}

void ModalAlert::markShown() {
  auto self = shared_from_this();
  auto& shown = registry();
  // Showing an alert again moves it to the top instead of listing it twice.
  shown.erase(std::remove(shown.begin(), shown.end(), self), shown.end());
  shown.push_back(self);
  visible_ = true;
}

void ModalAlert::markHidden() {
  visible_ = false;
  auto& shown = registry();
  shown.erase(std::remove(shown.begin(), shown.end(), shared_from_this()), shown.end());
}

std::vector<std::shared_ptr<ModalAlert>> ModalAlert::visibleAlerts() { return registry(); }

std::shared_ptr<ModalAlert> ModalAlert::topAlert() { return registry().empty() ? nullptr : registry().back(); }

void ModalAlert::dismissAllForTesting() {
  // Clears the list without any delegate call.
  for (auto& a : registry()) a->visible_ = false;
  registry().clear();
}
