/*
 * Keeps the refresh state of one control. beginRefreshing sets the flag at once and queues the
 * callback on the main run loop, while endRefreshing only clears the flag, so the queued block
 * decides at its own turn whether to call back.
 */
#include "platform/ui/RefreshControl.h"

#include "platform/foundation/RunLoop.h"

std::shared_ptr<RefreshControl> RefreshControl::make(Position position, std::weak_ptr<void> owner,
                                                     std::function<void()> callback) {
  return std::make_shared<RefreshControl>(position, std::move(owner), std::move(callback));
}

RefreshControl::RefreshControl(Position position, std::weak_ptr<void> owner, std::function<void()> callback)
    : position_(position), owner_(std::move(owner)), callback_(std::move(callback)) {}

void RefreshControl::beginRefreshing() {
  if (refreshing_ || hidden_) return;
  refreshing_ = true;
  // Each begin gets a new number; a block from an earlier begin that was ended and begun again
  // before its turn sees a different number and does nothing.
  const unsigned generation = ++generation_;
  NSRunLoop::mainRunLoop().performBlock([weak = weak_from_this(), generation] {
    auto self = weak.lock();
    if (!self || !self->refreshing_ || self->generation_ != generation) return;
    auto owner = self->owner_.lock();
    // A dead owner ends the refresh without a call, so the control can begin again.
    if (!owner) {
      self->refreshing_ = false;
      return;
    }
    ++self->calls_;
    if (self->callback_) self->callback_();
  });
}

void RefreshControl::endRefreshing() { refreshing_ = false; }
