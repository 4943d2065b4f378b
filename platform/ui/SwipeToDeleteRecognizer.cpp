/*
 * Shows a deletable row's delete button when the finger swipes left across it, and hides a showing
 * button when a touch lands anywhere else. touchesBegan picks the case: with a confirmation
 * showing, it ends at once with dismissing_ set, or fails on the button itself; otherwise it
 * records the deletable row under the finger, or fails. touchesMoved measures from where the touch
 * began in the window, and touchesEnded fails any gesture still undecided. The one action, added
 * in the constructor, acts on the table, and reset clears both the row and the flag.
 */
#include "platform/ui/SwipeToDeleteRecognizer.h"

#include <cmath>

#include "platform/ui/UITableView.h"
#include "platform/ui/UITouch.h"

SwipeToDeleteRecognizer::SwipeToDeleteRecognizer() {
  addTarget_action(nullptr, "swipeToDelete", [](UIGestureRecognizer& recognizer) {
    auto& self = static_cast<SwipeToDeleteRecognizer&>(recognizer);
    const auto table = self.table();
    if (!table) return;
    // dismissing_ is tested first because a dismissing gesture never records a row.
    if (self.dismissing_)
      table->hideDeleteConfirmation();
    else if (self.row_)
      table->showDeleteConfirmationForRowAtIndexPath(*self.row_);
  });
}

std::shared_ptr<UITableView> SwipeToDeleteRecognizer::table() const {
  return std::dynamic_pointer_cast<UITableView>(view());
}

void SwipeToDeleteRecognizer::reset() {
  row_.reset();
  dismissing_ = false;
}

void SwipeToDeleteRecognizer::touchesBegan_withEvent(const UITouchSet& touches, UIEvent*) {
  const auto table = this->table();
  if (touches.empty() || !table) return setState(UIGestureRecognizerState::Failed);
  const auto& touch = touches.front();
  if (table->indexPathForDeleteConfirmation()) {
    const auto touched = touch->view();
    if (table->isDeleteConfirmationButton(touched)) return setState(UIGestureRecognizerState::Failed);
    dismissing_ = true;
    return setState(UIGestureRecognizerState::Ended);
  }
  row_ = table->deletableRowAtPoint(touch->locationInView(table));
  if (!row_) setState(UIGestureRecognizerState::Failed);
}

void SwipeToDeleteRecognizer::touchesMoved_withEvent(const UITouchSet& touches, UIEvent*) {
  if (touches.empty() || state() != UIGestureRecognizerState::Possible) return;
  const CGPoint start = touches.front()->startWindowLocation(), now = touches.front()->windowLocation();
  const CGFloat dx = now.x - start.x, dy = now.y - start.y;
  // Moving right beyond slop fails, and so does moving mostly vertically. For example, dx = 12
  // fails, and dx = -8 with dy = 15 fails. dx = -31 with dy = 5 ends (31 ≥ 30 and 31 > 5), while
  // dx = -20 keeps waiting.
  if (dx > slop || (std::fabs(dy) > slop && std::fabs(dy) >= std::fabs(dx)))
    return setState(UIGestureRecognizerState::Failed);
  if (-dx >= revealDistance && -dx > std::fabs(dy)) setState(UIGestureRecognizerState::Ended);
}

void SwipeToDeleteRecognizer::touchesEnded_withEvent(const UITouchSet&, UIEvent*) {
  // Still Possible when the finger lifts means the slide never reached revealDistance.
  if (state() == UIGestureRecognizerState::Possible) setState(UIGestureRecognizerState::Failed);
}
