#pragma once
// A pull-to-refresh header or load-more footer of a table or collection view.
// It holds no view: the scroll view's screen-dump line reports it while it
// refreshes. A finger starts it as on the phone: the scroll view begins its
// header (footer) when a drag lets go with the content pulled past its top
// (end) by at least pullDistance (within half a point). Its callback is held weakly through an owner and runs on the next
// run-loop turn after refreshing begins, so screens may begin it inside their
// own set-up or appearance callbacks. Beginning while refreshing does nothing;
// a refresh ended before its turn came does not call back.

#include <functional>
#include <memory>

#include "platform/foundation/Geometry.h"

class RefreshControl : public std::enable_shared_from_this<RefreshControl> {
 public:
  enum class Position { Header, Footer };

  // How far past its edge a finger pulls the content to start the control.
  static constexpr CGFloat pullDistance = 50;

  // The callback runs only while `owner` lives.
  static std::shared_ptr<RefreshControl> make(Position position, std::weak_ptr<void> owner,
                                              std::function<void()> callback);
  RefreshControl(Position position, std::weak_ptr<void> owner, std::function<void()> callback);

  Position position() const { return position_; }
  bool isRefreshing() const { return refreshing_; }
  void beginRefreshing();
  void endRefreshing();
  // A hidden control (a footer after the last page) does not begin.
  bool isHidden() const { return hidden_; }
  void setHidden(bool on) { hidden_ = on; }
  // How many times the callback has run.
  int timesCalledBack() const { return calls_; }

 private:
  Position position_;
  std::weak_ptr<void> owner_;
  std::function<void()> callback_;
  bool refreshing_ = false;
  bool hidden_ = false;
  int calls_ = 0;
  unsigned generation_ = 0;
};
