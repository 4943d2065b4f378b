/*
 * Picks the modal panels out of a window's screen dump, topmost first, and gives a panel that
 * holds its buttons weakly the list of buttons still alive.
 */
#include "platform/ui/ModalPanel.h"

#include "platform/ui/ScreenDump.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIWindow.h"

std::vector<ModalPanel::Shown> ModalPanel::showing(const std::shared_ptr<UIWindow>& window) {
  return showing(ScreenDump::entries(window));
}

std::vector<ModalPanel::Shown> ModalPanel::showing(const std::vector<ScreenDump::Entry>& entries) {
  std::vector<Shown> shown;
  // The dump's order is drawing order: a later view lies over an earlier one.
  for (const auto& entry : entries) {
    // Inserting each panel at the front reverses the dump's order, so for panels A then B in the
    // dump the result is B, A.
    if (auto* panel = dynamic_cast<ModalPanel*>(entry.view.get())) shown.insert(shown.begin(), {entry.view, panel});
  }
  return shown;
}

std::vector<std::shared_ptr<UIView>> ModalPanel::alive(const std::vector<std::weak_ptr<UIButton>>& buttons) {
  std::vector<std::shared_ptr<UIView>> shown;
  for (const auto& weak : buttons)
    if (auto button = weak.lock()) shown.push_back(std::move(button));
  return shown;
}
