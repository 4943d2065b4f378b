#include "platform/ui/ModalPanel.h"

#include "platform/ui/ScreenDump.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIWindow.h"

std::vector<ModalPanel::Shown> ModalPanel::showing(const std::shared_ptr<UIWindow>& window) {
  std::vector<Shown> shown;
  // The dump's order is drawing order: a later view lies over an earlier one.
  for (const auto& entry : ScreenDump::entries(window)) {
    if (auto* panel = dynamic_cast<ModalPanel*>(entry.view.get())) shown.insert(shown.begin(), {entry.view, panel});
  }
  return shown;
}
