#pragma once
// The part of a table's data source that commits edits. As on the phone, a
// table offers swipe-to-delete only for a data source that commits edits:
// one that derives this as well as UITableViewDataSource. A left swipe on a
// row it can edit (canEditRowAtIndexPath, YES when not answered) whose
// editing style is delete (the delegate's answer, delete when not answered)
// shows the row's delete button; a tap on the button commits the delete here.

#include "platform/ui/NSIndexPath.h"
#include "platform/ui/UITableViewTypes.h"

class UITableView;

class UITableViewEditingDataSource {
 public:
  virtual ~UITableViewEditingDataSource() = default;

  virtual void tableView_commitEditingStyle_forRowAtIndexPath(UITableView& tableView,
                                                              UITableViewCellEditingStyle style,
                                                              const NSIndexPath& indexPath) = 0;
};
