#pragma once
// The drop-down list's table. A class of its own so the list can be told
// apart in a view tree; it adds nothing to the table.

#include "platform/ui/UITableView.h"

class UITableViewWithAngle : public UITableView {
 public:
  using UITableView::UITableView;
};
