/*
 * Recognises taps from touch callbacks. It fails at touch-down with more fingers than required or
 * a tap count already past the requirement, and fails when a finger slides more than
 * allowableMovement from where it started. It ends when a touch lifts with exactly the required
 * count; a lift with fewer taps sets waiting_, which isWaitingForMoreTouches reports while still
 * Possible.
 */
#include "platform/ui/UITapGestureRecognizer.h"

#include <cmath>

#include "platform/ui/UITouch.h"

std::shared_ptr<UITapGestureRecognizer> UITapGestureRecognizer::initWithTarget_action(
    const std::shared_ptr<void>& target, const std::string& action, Action fn) {
  auto r = std::make_shared<UITapGestureRecognizer>();
  r->addTarget_action(target, action, std::move(fn));
  return r;
}

bool UITapGestureRecognizer::isWaitingForMoreTouches() const {
  return state() == UIGestureRecognizerState::Possible && waiting_;
}

void UITapGestureRecognizer::touchesBegan_withEvent(const UITouchSet& touches, UIEvent*) {
  // Each touch-down clears waiting_, so an earlier short tap no longer counts as waiting.
  waiting_ = false;
  if (touches.size() > touches_ || touches.empty() ||
      static_cast<NSUInteger>(touches.front()->tapCount()) > taps_)
    setState(UIGestureRecognizerState::Failed);
}

void UITapGestureRecognizer::touchesMoved_withEvent(const UITouchSet& touches, UIEvent*) {
  if (touches.empty()) return;
  const CGPoint a = touches.front()->startWindowLocation(), b = touches.front()->windowLocation();
  if (std::hypot(b.x - a.x, b.y - a.y) > allowableMovement) setState(UIGestureRecognizerState::Failed);
}

void UITapGestureRecognizer::touchesEnded_withEvent(const UITouchSet& touches, UIEvent*) {
  if (touches.empty() || state() != UIGestureRecognizerState::Possible) return;
  const auto count = static_cast<NSUInteger>(touches.front()->tapCount());
  // With two taps required, the first lift (count 1) sets waiting_ and the second lift (count 2)
  // ends the gesture; a count above the requirement leaves it not waiting.
  if (count == taps_)
    setState(UIGestureRecognizerState::Ended);
  else
    waiting_ = count < taps_;
}
