#include "app/base/util/Block.h"

#include <map>
#include <mutex>
#include <utility>

#include "platform/ui/UIButton.h"

namespace {

constexpr const char* kAction = "callActionBlock:";

// The block lives in the button's action entry; this table only finds it
// again for a later call and for callActionBlock, and forgets buttons that
// are gone.
struct Holder {
  Block::ActionBlock block;
};

struct Kept {
  std::weak_ptr<const UIButton> button;
  std::weak_ptr<Holder> holder;
};

std::mutex& tableMutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<const UIButton*, Kept>& table() {
  static std::map<const UIButton*, Kept> kept;
  return kept;
}

std::shared_ptr<Holder> holderFor(const UIButton& button) {
  const auto it = table().find(&button);
  if (it == table().end() || it->second.button.expired()) return nullptr;
  return it->second.holder.lock();
}

void forgetGoneButtons() {
  std::erase_if(table(), [](const auto& entry) { return entry.second.button.expired(); });
}

}  // namespace

namespace Block {

void handleControlEvent_withBlock(const std::shared_ptr<UIButton>& button, std::uint32_t controlEvents,
                                  ActionBlock block) {
  if (!button) return;
  const std::scoped_lock lock(tableMutex());
  forgetGoneButtons();
  auto holder = holderFor(*button);
  if (!holder) {
    holder = std::make_shared<Holder>();
    table()[button.get()] = Kept{button, holder};
  }
  holder->block = std::move(block);
  button->addTarget_action_forControlEvents(button, kAction, controlEvents, [holder](UIControl&) {
    // A copy, so a block that replaces itself runs to its end.
    const ActionBlock current = holder->block;
    if (current) current();
  });
}

void callActionBlock(const UIButton& sender) {
  ActionBlock block;
  {
    const std::scoped_lock lock(tableMutex());
    if (const auto holder = holderFor(sender)) block = holder->block;
  }
  if (block) block();
}

}  // namespace Block
