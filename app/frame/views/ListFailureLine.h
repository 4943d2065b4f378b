#pragma once
// The line a list shows where its rows would be when its first page could
// not be read (refused, unreadable, or lost on its way) and it holds
// nothing: it says the read failed and how to ask again. For lists that
// have no row of their own for an empty list; the line sits under the
// table's header (as its footer), so it shows on an empty table and goes
// once a first page is read.
//
//   failureLine_.answered(*tableView(), success, list.empty());   // in the first page's response
//
// A list that has no pull-down, no refresh button and no tab to ask again
// with is asked again by a tap on the line itself:
//
//   ListFailureLine failureLine_{ListReadState::kFailedTapLine};
//   failureLine_.setAskAgain([weak] { if (auto self = weak.lock()) self->load(); });

#include <functional>
#include <memory>
#include <string>

#include "app/frame/views/ListReadState.h"

class UITableView;
class UIView;

class ListFailureLine {
 public:
  explicit ListFailureLine(std::string failedText = ListReadState::kFailedPullDown);

  // The line takes a tap, which takes the line away and runs `askAgain`
  // (the screen's own reading of the first page, which answers again).
  void setAskAgain(std::function<void()> askAgain) { line_->askAgain = std::move(askAgain); }

  // The first page was answered: read (success, an empty list too) or not.
  void answered(UITableView& table, bool success, bool listIsEmpty);

  bool isShowing() const { return line_->showing; }

 private:
  // Shared with the line's tap, which may come while the screen is going.
  struct Line : std::enable_shared_from_this<Line> {
    std::string failedText;
    std::function<void()> askAgain;
    std::shared_ptr<UIView> view;
    // The footer the table had before the line took its place.
    std::shared_ptr<UIView> footerBefore;
    bool showing = false;

    void make(UITableView& table);
    void hide(UITableView& table);
  };

  std::shared_ptr<Line> line_;
};
