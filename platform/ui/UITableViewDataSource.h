#pragma once
// What a table asks its data source. Rows and cells must be answered; every
// other operation is optional: an answer left at nullopt means the data source
// does not answer it, and the table uses its default.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/NSIndexPath.h"
#include "platform/ui/UITableViewTypes.h"

class UITableView;
class UITableViewCell;

class UITableViewDataSource {
 public:
  virtual ~UITableViewDataSource() = default;

  virtual NSInteger tableView_numberOfRowsInSection(UITableView& tableView, NSInteger section) = 0;
  virtual std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView,
                                                                           const NSIndexPath& indexPath) = 0;

  // One section when not answered.
  virtual std::optional<NSInteger> numberOfSectionsInTableView(UITableView&) { return std::nullopt; }
  virtual std::optional<std::string> tableView_titleForHeaderInSection(UITableView&, NSInteger) { return std::nullopt; }
  virtual std::optional<std::string> tableView_titleForFooterInSection(UITableView&, NSInteger) { return std::nullopt; }
  // Editable when not answered. Edits are committed by a data source that is
  // also a UITableViewEditingDataSource.
  virtual std::optional<bool> tableView_canEditRowAtIndexPath(UITableView&, const NSIndexPath&) { return std::nullopt; }
  // The side index; none when not answered.
  virtual std::optional<std::vector<std::string>> sectionIndexTitlesForTableView(UITableView&) { return std::nullopt; }
  // The section an index title leads to; the title's own position when not answered.
  virtual std::optional<NSInteger> tableView_sectionForSectionIndexTitle_atIndex(UITableView&, const std::string&,
                                                                                 NSInteger) {
    return std::nullopt;
  }
};
