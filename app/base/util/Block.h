#pragma once
// A block as a button's action: the button keeps one block (a later call
// replaces it) and runs it for every event it was registered for.

#include <cstdint>
#include <functional>
#include <memory>

class UIButton;

namespace Block {
using ActionBlock = std::function<void()>;

// Keeps the block on the button and adds the button itself as the target of
// callActionBlock for the events (added to those of earlier calls).
void handleControlEvent_withBlock(const std::shared_ptr<UIButton>& button, std::uint32_t controlEvents,
                                  ActionBlock block);
// Runs the block kept on the button, if any.
void callActionBlock(const UIButton& sender);
}  // namespace Block
