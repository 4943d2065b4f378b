#include "app/frame/views/WaitingControl.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "app/base/server/WritesInFlight.h"
#include "platform/foundation/NoDestructor.h"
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

// A control bound to an item, and whether it waits because of it.
struct Bound {
  std::weak_ptr<UIView> control;
  std::string item;
  bool held = false;
};

// By the control's address; an entry whose control has gone is dropped the
// next time any call ends, or replaced by a new control at the same address.
std::map<const UIControl*, Bound>& bindings() {
  static NoDestructor<std::map<const UIControl*, Bound>> bound;
  return *bound;
}

// Every live control bound to `item`: a call for it has begun (`out`) or ended.
void itemChanged(const std::string& item, bool out) {
  auto& all = bindings();
  // Found first, changed after: a control taking taps again may be drawn anew.
  std::vector<std::shared_ptr<UIControl>> found;
  for (auto it = all.begin(); it != all.end();) {
    const auto control = std::dynamic_pointer_cast<UIControl>(it->second.control.lock());
    if (!control) {
      it = all.erase(it);
      continue;
    }
    Bound& bound = it->second;
    if (bound.item == item) {
      if (!out && bound.held) {
        bound.held = false;
        found.push_back(control);
      } else if (out && !bound.held && control->isEnabled()) {
        // Drawn before the call began (a screen underneath, a row of
        // another list): it waits too, showing what it shows.
        bound.held = true;
        found.push_back(control);
      }
    }
    ++it;
  }
  for (const auto& control : found) {
    if (out) {
      hold(*control);
    } else {
      release(*control);
    }
  }
}

void listen() {
  static std::once_flag once;
  std::call_once(once, [] { WritesInFlight::observe(itemChanged); });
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

void follow(UIControl& control, const std::string& item) {
  listen();
  const std::shared_ptr<UIView> shown = control.shared_from_this();
  Bound& bound = bindings()[&control];
  if (bound.control.lock() != shown) bound = Bound{shown, item, false};
  const bool waiting = WritesInFlight::isOut(item);
  if (bound.held && !waiting) {
    // Waited for an earlier item, or for this one's call, which has ended.
    bound.held = false;
    release(control);
  }
  bound.item = item;
  if (!waiting) return;
  // Held already: drawn anew, it keeps showing the state it now has.
  if (bound.held || control.isEnabled()) {
    hold(control);
    bound.held = true;
  }
}

void unfollow(UIControl& control) {
  const auto it = bindings().find(&control);
  if (it == bindings().end()) return;
  const bool held = it->second.held && it->second.control.lock().get() == &control;
  bindings().erase(it);
  if (held) release(control);
}

}  // namespace WaitingControl
