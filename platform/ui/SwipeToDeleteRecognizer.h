#pragma once
// The recogniser a table carries while its data source commits edits (see
// UITableViewEditingDataSource.h), as the phone's table does:
//
// - While no delete button shows, a finger that slides left across a row
//   the table can delete, at least revealDistance points and more along than
//   across, recognises and shows that row's delete button. A finger that
//   moves up or down first, or to the right, is scrolling or something else:
//   the recogniser fails and the touch goes on as it would.
// - While a delete button shows, any touch in the table but one on that
//   button recognises at once and hides it: the touch does nothing else (no
//   row is selected, no control in a row is pressed). A touch on the button
//   goes to the button, which commits the delete.

#include "platform/foundation/Geometry.h"
#include "platform/ui/NSIndexPath.h"
#include "platform/ui/UIGestureRecognizer.h"

#include <optional>

class UITableView;

class SwipeToDeleteRecognizer : public UIGestureRecognizer {
 public:
  // How far left a finger slides across a row before its delete button shows.
  static constexpr CGFloat revealDistance = 30;
  // How far a finger may move another way before the swipe is given up.
  static constexpr CGFloat slop = 10;

  SwipeToDeleteRecognizer();

 protected:
  void touchesBegan_withEvent(const UITouchSet& touches, UIEvent* event) override;
  void touchesMoved_withEvent(const UITouchSet& touches, UIEvent* event) override;
  void touchesEnded_withEvent(const UITouchSet& touches, UIEvent* event) override;
  void reset() override;

 private:
  std::shared_ptr<UITableView> table() const;

  // The row the finger came down on, when it can be deleted.
  std::optional<NSIndexPath> row_;
  bool dismissing_ = false;
};
