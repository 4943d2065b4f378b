#pragma once
// One batch of changes to a sectioned list (table rows, collection items), as
// the platform's updates describe them: deletions and reloads name positions
// before the batch, insertions name positions after it. The batch checks the
// counts the data source reports afterwards against the counts before, and
// maps positions from before to after.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/NSIndexPath.h"

class ListUpdate {
 public:
  NSIndexSet deletedSections;
  NSIndexSet insertedSections;
  NSIndexSet reloadedSections;
  std::set<NSIndexPath> deletedRows;
  std::set<NSIndexPath> insertedRows;
  std::set<NSIndexPath> reloadedRows;

  bool empty() const;
  void clear() { *this = ListUpdate(); }

  // Words for the messages: "table view"/"row" or "collection view"/"item".
  struct Words {
    const char* list;
    const char* row;
  };
  // The platform's consistency check: every position must exist, and each
  // count after the batch must equal the count before plus the insertions
  // minus the deletions. Answers the platform's message for the first
  // violation, nothing when the batch is consistent.
  std::optional<std::string> check(const std::vector<NSInteger>& before, const std::vector<NSInteger>& after,
                                   Words words) const;

  // Where an old section or position is after the batch; nothing when it was
  // deleted or reloaded (its view must be made again).
  std::optional<NSInteger> newSection(NSInteger oldSection) const;
  std::optional<NSIndexPath> newIndexPath(const NSIndexPath& old) const;

 private:
  NSInteger deletedRowsBefore(NSInteger section, NSInteger row) const;
  NSInteger rowsIn(const std::set<NSIndexPath>& set, NSInteger section) const;
};
