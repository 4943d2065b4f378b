/*
 * Runs a recogniser's state machine, its target list and its failure dependencies. The dispatcher
 * calls the deliver methods, which record the last touch point and then call the subclass hooks.
 * Subclasses call setState, which recognises, waits or fails. Recognisers linked by
 * requireGestureRecognizerToFail hold each other weakly. When a required one recognises, its
 * waiting dependants fail. When it fails, they check again and recognise once none they require is
 * still possible.
 */
#include "platform/ui/UIGestureRecognizer.h"

#include <algorithm>

#include "platform/ui/UITouch.h"
#include "platform/ui/UIView.h"

void UIGestureRecognizer::addTarget_action(const std::shared_ptr<void>& target, const std::string& action, Action fn) {
  const void* key = target.get();
  for (const auto& t : targets_)
    if (!action.empty() && t.key == key && t.action == action) return;
  // held records whether a target was given, so actions without a target always run.
  targets_.push_back({key, target, target != nullptr, action, std::move(fn)});
}

void UIGestureRecognizer::removeTarget_action(const void* target, const std::string& action) {
  targets_.erase(std::remove_if(targets_.begin(), targets_.end(),
                                [&](const Target& t) {
                                  // A null target matches all targets and an empty action matches
                                  // all actions; both together clear every target.
                                  return (!target || t.key == target) && (action.empty() || t.action == action);
                                }),
                 targets_.end());
}

void UIGestureRecognizer::setEnabled(bool on) {
  enabled_ = on;
  // Disabling mid-gesture ends it: Possible becomes Failed, Began or Changed becomes Cancelled,
  // and any wait is dropped. state_ is written directly, so dependants are not told and no actions
  // run.
  if (!on && !isTerminal()) {
    state_ = state_ == UIGestureRecognizerState::Possible ? UIGestureRecognizerState::Failed
                                                          : UIGestureRecognizerState::Cancelled;
    pending_ = false;
  }
}

void UIGestureRecognizer::requireGestureRecognizerToFail(const std::shared_ptr<UIGestureRecognizer>& other) {
  // A null or self dependency is ignored; adding the same one twice makes two entries.
  if (!other || other.get() == this) return;
  required_.push_back(other);
  other->dependants_.push_back(weak_from_this());
}

bool UIGestureRecognizer::isRequiredToFail(const UIGestureRecognizer& other) const {
  return std::any_of(required_.begin(), required_.end(), [&](const auto& w) { return w.lock().get() == &other; });
}

CGPoint UIGestureRecognizer::locationInView(const std::shared_ptr<UIView>& view) const {
  if (auto t = lastTouch_.lock()) return t->locationInView(view);
  // Once the touch object is gone, falls back to the last window point, converted into `view` when
  // one is given.
  return view ? view->convertPoint_fromView(lastWindowPoint_, nullptr) : lastWindowPoint_;
}

void UIGestureRecognizer::deliverBegan(const UITouchSet& touches, UIEvent* event) {
  if (!touches.empty()) {
    lastTouch_ = touches.front();
    lastWindowPoint_ = touches.front()->windowLocation();
  }
  touching_ = true;
  touchesBegan_withEvent(touches, event);
}

void UIGestureRecognizer::deliverMoved(const UITouchSet& touches, UIEvent* event) {
  if (!touches.empty()) lastWindowPoint_ = touches.front()->windowLocation();
  touchesMoved_withEvent(touches, event);
}

void UIGestureRecognizer::deliverEnded(const UITouchSet& touches, UIEvent* event) {
  if (!touches.empty()) lastWindowPoint_ = touches.front()->windowLocation();
  touching_ = false;
  touchesEnded_withEvent(touches, event);
}

void UIGestureRecognizer::deliverCancelled(const UITouchSet& touches, UIEvent* event) {
  touching_ = false;
  touchesCancelled_withEvent(touches, event);
}

bool UIGestureRecognizer::isTerminal() const {
  return state_ == UIGestureRecognizerState::Ended || state_ == UIGestureRecognizerState::Failed ||
         state_ == UIGestureRecognizerState::Cancelled;
}

bool UIGestureRecognizer::isRecognized() const {
  return state_ == UIGestureRecognizerState::Ended || state_ == UIGestureRecognizerState::Began ||
         state_ == UIGestureRecognizerState::Changed;
}

void UIGestureRecognizer::prepareForNewGesture() {
  // Only a finished gesture is reset; a recogniser still Possible, Began or Changed keeps its
  // state and skips reset().
  if (!isTerminal()) return;
  state_ = UIGestureRecognizerState::Possible;
  pending_ = false;
  reset();
}

void UIGestureRecognizer::failNow() {
  // Fails only while still Possible; a recognised gesture is not undone.
  if (state_ == UIGestureRecognizerState::Possible) setState(UIGestureRecognizerState::Failed);
}

bool UIGestureRecognizer::anyRequiredStillPossible() const {
  return std::any_of(required_.begin(), required_.end(), [](const auto& w) {
    auto r = w.lock();
    // A disabled or destroyed required recogniser does not hold this one back.
    return r && r->enabled_ && r->state_ == UIGestureRecognizerState::Possible;
  });
}

bool UIGestureRecognizer::anyRequiredRecognized() const {
  return std::any_of(required_.begin(), required_.end(), [](const auto& w) {
    auto r = w.lock();
    return r && r->isRecognized();
  });
}

void UIGestureRecognizer::setState(UIGestureRecognizerState state) {
  // Keeps this alive while actions and dependants run; shared_from_this throws std::bad_weak_ptr
  // unless a shared_ptr owns the recogniser.
  auto keep = shared_from_this();
  using S = UIGestureRecognizerState;
  // A recognise request from Possible passes these checks in order. While already pending, it is
  // ignored. The delegate may veto it, and a required recogniser that has already recognised
  // forces failure. If a required one is still Possible, the request waits in pendingState_.
  // Otherwise it recognises now.
  if (state_ == S::Possible && (state == S::Ended || state == S::Began)) {
    if (pending_) return;
    if (auto d = delegate(); d && !d->gestureRecognizerShouldBegin(*this)) return setState(S::Failed);
    if (anyRequiredRecognized()) return setState(S::Failed);
    if (anyRequiredStillPossible()) {
      pending_ = true;
      pendingState_ = state;
      return;
    }
    return recognize(state);
  }
  // Changed is taken from any state and fires. Ended or Cancelled fire only after recognition, so
  // targets are told when a recognised gesture ends or is cancelled.
  if (state == S::Changed || ((state == S::Ended || state == S::Cancelled) && isRecognized())) {
    state_ = state;
    return fire();
  }
  if (state == S::Failed || state == S::Cancelled) {
    if (isTerminal()) return;
    pending_ = false;
    // Failed or Cancelled before recognition both end as Failed; a recogniser that has already
    // finished ignores them.
    state_ = S::Failed;
    // The loop iterates a copy, so changes to the list made while dependants react do not affect
    // it.
    const auto dependants = dependants_;
    for (const auto& w : dependants)
      if (auto d = w.lock()) d->dependencyResolved();
  }
}

void UIGestureRecognizer::recognize(UIGestureRecognizerState state) {
  pending_ = false;
  state_ = state;
  fire();
  const auto dependants = dependants_;
  for (const auto& w : dependants)
    if (auto d = w.lock(); d && d->pending_) d->setState(UIGestureRecognizerState::Failed);
}

void UIGestureRecognizer::dependencyResolved() {
  if (!pending_) return;
  if (anyRequiredRecognized()) {
    pending_ = false;
    return setState(UIGestureRecognizerState::Failed);
  }
  // With two required recognisers, the first failing leaves this one waiting; only when the second
  // fails does pendingState_ go through.
  if (anyRequiredStillPossible()) return;
  recognize(pendingState_);
}

void UIGestureRecognizer::fire() {
  auto keep = shared_from_this();
  // The loop iterates a copy, so targets added or removed by an action take effect from the next
  // fire.
  const auto targets = targets_;
  for (const auto& t : targets) {
    if (t.held && t.target.expired()) continue;
    if (t.fn) t.fn(*this);
  }
}
