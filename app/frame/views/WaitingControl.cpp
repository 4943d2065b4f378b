#include "app/frame/views/WaitingControl.h"

#include <cstdint>

#include "platform/ui/UIButton.h"

namespace WaitingControl {

namespace {

// A button shows the normal state's title and picture when disabled unless
// told otherwise: while its call is out it keeps showing the state it has.
void keepLookWhileDisabled(UIControl& control) {
  auto* button = dynamic_cast<UIButton*>(&control);
  if (!button) return;
  const std::uint32_t shown = button->state() & ~static_cast<std::uint32_t>(UIControlStateDisabled);
  const std::uint32_t disabled = shown | UIControlStateDisabled;
  button->setTitle_forState(button->titleForState(shown), disabled);
  button->setImage_forState(button->imageForState(shown), disabled);
}

}  // namespace

void hold(UIControl& control) {
  keepLookWhileDisabled(control);
  control.setEnabled(false);
}

void release(UIControl& control) { control.setEnabled(true); }

void release(const std::weak_ptr<UIView>& control) {
  if (const auto shown = std::dynamic_pointer_cast<UIControl>(control.lock())) release(*shown);
}

void show(UIControl& control, bool waiting) {
  if (waiting) {
    hold(control);
  } else {
    release(control);
  }
}

}  // namespace WaitingControl
