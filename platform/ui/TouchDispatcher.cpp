/*
 * Routes one touch at a time from a window to the view under it and to the enabled recognisers of
 * that view and its ancestors. touchDown hit-tests, picks the recognisers and delivers Began.
 * Move, up and cancel deliver their phase, and after each delivery resolveExclusive settles
 * conflicts. The phase then reaches the hit view unless a recognised recogniser cancels its
 * touches. When a touch ends, recognisers still waiting for more taps or for others are kept in
 * waiting_, and a timer of tapInterval fails them if no later touch reaches them.
 */
#include "platform/ui/TouchDispatcher.h"

#include <algorithm>

#include "platform/ui/UIControl.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UITouch.h"
#include "platform/ui/UIWindow.h"

namespace {

enum Phase { Began, Moved, Ended, Cancelled };

// A button under the finger keeps single taps from its ancestors'
// recognisers, so a tappable cell or mask does not swallow its buttons.
bool controlShields(const std::shared_ptr<UIView>& hit, const UIGestureRecognizer& r) {
  // Only an enabled control shields, and never from its own recognisers; a double tap or long
  // press on an ancestor still gets the touch.
  auto control = std::dynamic_pointer_cast<UIControl>(hit);
  if (!control || !control->isEnabled() || r.view() == hit) return false;
  auto tap = dynamic_cast<const UITapGestureRecognizer*>(&r);
  return tap && tap->numberOfTapsRequired() == 1 && tap->numberOfTouchesRequired() == 1;
}

}  // namespace

// The timeout's block captures this, so it is stopped before the dispatcher goes away.
TouchDispatcher::~TouchDispatcher() {
  if (tapTimeout_) tapTimeout_->invalidate();
}

std::vector<std::shared_ptr<UIGestureRecognizer>> TouchDispatcher::collectRecognizers(
    const std::shared_ptr<UIView>& hit) const {
  std::vector<std::shared_ptr<UIGestureRecognizer>> found;
  // Walks from the hit view up through its superviews, so the nearest view's recognisers come
  // first; resolveExclusive takes its winner in this order.
  for (auto v = hit; v; v = v->superview())
    for (const auto& r : v->gestureRecognizers())
      if (r->isEnabled() && !controlShields(hit, *r)) found.push_back(r);
  return found;
}

std::shared_ptr<UIView> TouchDispatcher::touchDown(const std::shared_ptr<UIWindow>& window, CGPoint point,
                                                   int tapCount) {
  // Only one touch is tracked: a new touch down cancels the one still in progress.
  if (touch_) touchCancel();
  if (tapTimeout_) {
    tapTimeout_->invalidate();
    tapTimeout_.reset();
  }
  // Layout runs first so hit-testing sees the current frames.
  window->layoutIfNeeded();
  UIEvent probe({}, Clock::now());
  auto hit = window->hitTest_withEvent(point, &probe);
  auto candidates = hit ? collectRecognizers(hit) : std::vector<std::shared_ptr<UIGestureRecognizer>>{};

  // Waiting recognisers that this touch does not reach have lost their sequence.
  for (const auto& w : waiting_) {
    auto r = w.lock();
    if (r && std::find(candidates.begin(), candidates.end(), r) == candidates.end()) r->failNow();
  }
  waiting_.clear();
  // With nothing hit, no touch starts, though the waiting recognisers it did not reach have
  // already failed above.
  if (!hit) return nullptr;

  touch_ = std::make_shared<UITouch>(window, hit, point, tapCount);
  view_ = hit;
  viewCancelled_ = false;
  recognizers_.clear();
  for (const auto& r : candidates) {
    // A recogniser continuing a sequence keeps its state: it skips prepareForNewGesture and the
    // delegate's shouldReceiveTouch.
    if (r->isWaitingForMoreTouches() || r->isAwaitingOthers()) {
      recognizers_.push_back(r);
      continue;
    }
    r->prepareForNewGesture();
    if (auto d = r->delegate(); d && !d->gestureRecognizer_shouldReceiveTouch(*r, *touch_)) continue;
    recognizers_.push_back(r);
  }
  const UITouchSet touches{touch_};
  UIEvent event(touches, Clock::now());
  for (const auto& r : recognizers_)
    if (r->state() == UIGestureRecognizerState::Possible && !r->isAwaitingOthers()) r->deliverBegan(touches, &event);
  // Settled before the view is told, so a recogniser that recognises on Began already silences the
  // view.
  resolveExclusive();
  deliverToView(Began);
  return hit;
}

void TouchDispatcher::touchMove(CGPoint point) {
  if (!touch_) return;
  touch_->update(point, UITouchPhase::Moved);
  const UITouchSet touches{touch_};
  UIEvent event(touches, Clock::now());
  for (const auto& r : recognizers_)
    if (!r->isTerminal() && !r->isAwaitingOthers()) r->deliverMoved(touches, &event);
  resolveExclusive();
  deliverToView(Moved);
}

void TouchDispatcher::touchUp(CGPoint point) {
  if (!touch_) return;
  touch_->update(point, UITouchPhase::Ended);
  const UITouchSet touches{touch_};
  UIEvent event(touches, Clock::now());
  for (const auto& r : recognizers_)
    if (!r->isTerminal() && !r->isAwaitingOthers()) r->deliverEnded(touches, &event);
  resolveExclusive();
  deliverToView(Ended);
  finishTouch();
}

void TouchDispatcher::touchCancel() {
  if (!touch_) return;
  touch_->update(touch_->windowLocation(), UITouchPhase::Cancelled);
  const UITouchSet touches{touch_};
  UIEvent event(touches, Clock::now());
  // Unlike move and up, cancel also reaches recognisers awaiting others.
  for (const auto& r : recognizers_)
    if (!r->isTerminal()) r->deliverCancelled(touches, &event);
  deliverToView(Cancelled);
  finishTouch();
}

void TouchDispatcher::endTapSequence() {
  if (tapTimeout_) {
    tapTimeout_->invalidate();
    tapTimeout_.reset();
  }
  // The list is moved out before anything fails, so whatever failNow adds to waiting_ is neither
  // looped over nor cleared here.
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (const auto& w : waiting)
    if (auto r = w.lock(); r && r->isWaitingForMoreTouches()) r->failNow();
}

void TouchDispatcher::resolveExclusive() {
  // Once one recogniser has recognised, the others of this touch fail unless
  // a delegate lets them recognise at the same time.
  std::shared_ptr<UIGestureRecognizer> winner;
  // The winner is the first recognised recogniser in the order collected, nearest the hit view
  // first.
  for (const auto& r : recognizers_)
    if (r->isRecognized()) {
      winner = r;
      break;
    }
  if (!winner) return;
  for (const auto& r : recognizers_) {
    if (r == winner || r->isTerminal() || r->isRecognized()) continue;
    if (r->isRequiredToFail(*winner)) continue;  // settled by the dependency already
    auto d1 = winner->delegate();
    auto d2 = r->delegate();
    // Either delegate allowing it is enough.
    const bool together = (d1 && d1->gestureRecognizer_shouldRecognizeSimultaneouslyWithGestureRecognizer(*winner, *r)) ||
                          (d2 && d2->gestureRecognizer_shouldRecognizeSimultaneouslyWithGestureRecognizer(*r, *winner));
    if (!together) r->failNow();
  }
}

bool TouchDispatcher::recognizerCancelsView() const {
  return std::any_of(recognizers_.begin(), recognizers_.end(),
                     [](const auto& r) { return r->isRecognized() && r->cancelsTouchesInView(); });
}

void TouchDispatcher::deliverToView(int phase) {
  if (!view_ || viewCancelled_) return;
  const UITouchSet touches{touch_};
  UIEvent event(touches, Clock::now());
  // After Began, a cancelling recogniser's success sends the view one touchesCancelled, and
  // viewCancelled_ drops every later phase.
  if (phase != Began && recognizerCancelsView()) {
    viewCancelled_ = true;
    view_->touchesCancelled_withEvent(touches, &event);
    return;
  }
  switch (phase) {
    case Began:
      // On Began the view has seen nothing yet, so it is silenced without a cancel.
      if (recognizerCancelsView()) {
        viewCancelled_ = true;
        return;
      }
      view_->touchesBegan_withEvent(touches, &event);
      break;
    case Moved:
      view_->touchesMoved_withEvent(touches, &event);
      break;
    case Ended:
      view_->touchesEnded_withEvent(touches, &event);
      break;
    default:
      viewCancelled_ = true;
      view_->touchesCancelled_withEvent(touches, &event);
      break;
  }
}

void TouchDispatcher::finishTouch() {
  // Recognisers mid-sequence are taken before recognizers_ is cleared.
  for (const auto& r : recognizers_)
    if (r->isWaitingForMoreTouches() || r->isAwaitingOthers()) waiting_.push_back(r);
  touch_.reset();
  view_.reset();
  recognizers_.clear();
  if (!waiting_.empty()) armTapTimeout();
}

void TouchDispatcher::armTapTimeout() {
  if (tapTimeout_) tapTimeout_->invalidate();
  // The timer does not repeat. Its block clears tapTimeout_ before endTapSequence, so the firing
  // timer is not invalidated from inside its own block.
  tapTimeout_ = NSTimer::timerWithTimeInterval_repeats_block(tapInterval, false, [this](NSTimer&) {
    tapTimeout_.reset();
    endTapSequence();
  });
  NSRunLoop::mainRunLoop().addTimer(tapTimeout_);
}
