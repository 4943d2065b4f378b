/*
 * Judges a swipe by the first touch's travel from its start to its current window position. Each
 * move checks, and the end makes a last check. The longer axis gives the direction; an allowed
 * direction ends the recognizer and any other fails it. Starting with too many fingers fails at
 * once.
 */
#include "platform/ui/UISwipeGestureRecognizer.h"

#include <cmath>

#include "platform/ui/UITouch.h"

std::shared_ptr<UISwipeGestureRecognizer> UISwipeGestureRecognizer::initWithTarget_action(
    const std::shared_ptr<void>& target, const std::string& action, Action fn) {
  auto r = std::make_shared<UISwipeGestureRecognizer>();
  r->addTarget_action(target, action, std::move(fn));
  return r;
}

void UISwipeGestureRecognizer::touchesBegan_withEvent(const UITouchSet& touches, UIEvent*) {
  // Fewer fingers than required do not fail here; only more than required does.
  if (touches.size() > touches_) setState(UIGestureRecognizerState::Failed);
}

void UISwipeGestureRecognizer::touchesMoved_withEvent(const UITouchSet& touches, UIEvent*) { check(touches, false); }

void UISwipeGestureRecognizer::touchesEnded_withEvent(const UITouchSet& touches, UIEvent*) { check(touches, true); }

void UISwipeGestureRecognizer::check(const UITouchSet& touches, bool final) {
  // Only a Possible recognizer is judged, so moves after Ended or Failed change nothing.
  if (touches.empty() || state() != UIGestureRecognizerState::Possible) return;
  const CGPoint a = touches.front()->startWindowLocation(), b = touches.front()->windowLocation();
  const CGFloat dx = b.x - a.x, dy = b.y - a.y;
  std::uint32_t moved = 0;
  // dx=60, dy=-20 gives Right; dx=30, dy=40 is under 50 on both axes and gives nothing yet. A tie
  // between the axes counts as horizontal.
  if (std::fabs(dx) >= std::fabs(dy) && std::fabs(dx) >= minimumDistance)
    moved = dx > 0 ? UISwipeGestureRecognizerDirectionRight : UISwipeGestureRecognizerDirectionLeft;
  else if (std::fabs(dy) > std::fabs(dx) && std::fabs(dy) >= minimumDistance)
    moved = dy > 0 ? UISwipeGestureRecognizerDirectionDown : UISwipeGestureRecognizerDirectionUp;
  // A clear swipe in a direction that is not allowed fails at once instead of waiting for the
  // lift.
  if (moved) return setState((moved & direction_) ? UIGestureRecognizerState::Ended : UIGestureRecognizerState::Failed);
  // A finger lifted before travelling the distance fails the recognizer.
  if (final) setState(UIGestureRecognizerState::Failed);
}
