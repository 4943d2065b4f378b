#pragma once
// The owner of a person picker. `selectedInfo` is a dictionary of two texts,
// "title" (the user's name as the server gave it) and "user_id"; null until
// the user picks someone. Every operation is optional (the empty default does
// not answer). The picker never closes itself after a pick: the delegate does.

#include "platform/foundation/Value.h"

class SearchTableViewController;

class SearchTableViewControllerDelegate {
 public:
  virtual ~SearchTableViewControllerDelegate() = default;
  // After each pick.
  virtual void SearchTableViewController_DidSelectedInfo(SearchTableViewController& /*picker*/,
                                                         const Value& /*selectedInfo*/) {}
  // Each time the picker's view is about to disappear, with the last pick.
  virtual void SearchTableViewController_WillDismissWithSelectedInfo(SearchTableViewController& /*picker*/,
                                                                     const Value& /*selectedInfo*/) {}
  // Each time the picker's view has disappeared, with the last pick.
  virtual void SearchTableViewController_DidDismissWithSelectedInfo(SearchTableViewController& /*picker*/,
                                                                    const Value& /*selectedInfo*/) {}
};
