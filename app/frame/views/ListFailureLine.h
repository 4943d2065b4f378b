#pragma once
// The line a list shows where its rows would be when its first page could
// not be read (refused, unreadable, or lost on its way) and it holds
// nothing: it says the read failed and how to ask again. For lists that
// have no row of their own for an empty list; the line sits under the
// table's header (as its footer), so it shows on an empty table and goes
// once a first page is read.
//
//   failureLine_.answered(*tableView(), success, list.empty());   // in the first page's response
//   failureLine_.update(*tableView(), list.empty());               // after the list changed otherwise

#include <memory>
#include <string>

#include "app/frame/views/ListReadState.h"

class UILabel;
class UITableView;
class UIView;

class ListFailureLine {
 public:
  explicit ListFailureLine(std::string failedText = ListReadState::kFailedPullDown);

  // The first page was answered: read (success, an empty list too) or not.
  void answered(UITableView& table, bool success, bool listIsEmpty);
  void update(UITableView& table, bool listIsEmpty);

  const ListReadState& state() const { return state_; }
  bool isShowing() const { return showing_; }
  const std::string& failedText() const { return failedText_; }

 private:
  ListReadState state_;
  std::string failedText_;
  std::shared_ptr<UILabel> label_;
  // The footer the table had before the line took its place.
  std::shared_ptr<UIView> footerBefore_;
  bool showing_ = false;
};
