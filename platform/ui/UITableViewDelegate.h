#pragma once
// What a table tells and asks its delegate (which is also its scroll view
// delegate). Answers left at nullopt (or a null view) mean "not answered":
// the table then uses its own row and section heights.

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/NSIndexPath.h"
#include "platform/ui/UIScrollViewDelegate.h"
#include "platform/ui/UITableViewTypes.h"

class UITableView;
class UITableViewCell;

class UITableViewDelegate : public virtual UIScrollViewDelegate {
 public:
  virtual std::optional<CGFloat> tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&) {
    return std::nullopt;
  }
  virtual std::optional<CGFloat> tableView_heightForHeaderInSection(UITableView&, NSInteger) { return std::nullopt; }
  virtual std::optional<CGFloat> tableView_heightForFooterInSection(UITableView&, NSInteger) { return std::nullopt; }
  virtual std::shared_ptr<UIView> tableView_viewForHeaderInSection(UITableView&, NSInteger) { return nullptr; }
  virtual std::shared_ptr<UIView> tableView_viewForFooterInSection(UITableView&, NSInteger) { return nullptr; }

  // Only for rows that enter the visible window (and after a reload).
  virtual void tableView_willDisplayCell_forRowAtIndexPath(UITableView&, const std::shared_ptr<UITableViewCell>&,
                                                           const NSIndexPath&) {}
  virtual void tableView_didEndDisplayingCell_forRowAtIndexPath(UITableView&, const std::shared_ptr<UITableViewCell>&,
                                                                const NSIndexPath&) {}
  virtual void tableView_willDisplayHeaderView_forSection(UITableView&, const std::shared_ptr<UIView>&, NSInteger) {}
  virtual void tableView_willDisplayFooterView_forSection(UITableView&, const std::shared_ptr<UIView>&, NSInteger) {}

  virtual std::optional<bool> tableView_shouldHighlightRowAtIndexPath(UITableView&, const NSIndexPath&) {
    return std::nullopt;
  }
  virtual void tableView_didHighlightRowAtIndexPath(UITableView&, const NSIndexPath&) {}
  virtual void tableView_didUnhighlightRowAtIndexPath(UITableView&, const NSIndexPath&) {}
  virtual void tableView_didSelectRowAtIndexPath(UITableView&, const NSIndexPath&) {}
  virtual void tableView_didDeselectRowAtIndexPath(UITableView&, const NSIndexPath&) {}

  // Delete when not answered.
  virtual std::optional<UITableViewCellEditingStyle> tableView_editingStyleForRowAtIndexPath(UITableView&,
                                                                                              const NSIndexPath&) {
    return std::nullopt;
  }
  virtual std::optional<std::string> tableView_titleForDeleteConfirmationButtonForRowAtIndexPath(UITableView&,
                                                                                                 const NSIndexPath&) {
    return std::nullopt;
  }
};
