#pragma once
// The pull-to-refresh and load-more family of scroll views: install a header
// (pull down) or footer (pull up) with a callback, start and end refreshing by
// code, and the finger drivers that pull.

#include <functional>
#include <memory>

#include "platform/ui/RefreshControl.h"
#include "platform/ui/UIScrollView.h"

namespace Refresh {

// Installs (or replaces) the control; the callback runs only while `owner` lives.
void addHeaderWithCallback(UIScrollView& scrollView, std::weak_ptr<void> owner, std::function<void()> callback);
void addFooterWithCallback(UIScrollView& scrollView, std::weak_ptr<void> owner, std::function<void()> callback);

// `action` on `target`, which is held weakly.
template <typename T>
void addHeaderWithTarget_action(UIScrollView& scrollView, const std::shared_ptr<T>& target, void (T::*action)()) {
  std::weak_ptr<T> weak = target;
  addHeaderWithCallback(scrollView, weak, [weak, action] {
    if (auto t = weak.lock()) ((*t).*action)();
  });
}
template <typename T>
void addFooterWithTarget_action(UIScrollView& scrollView, const std::shared_ptr<T>& target, void (T::*action)()) {
  std::weak_ptr<T> weak = target;
  addFooterWithCallback(scrollView, weak, [weak, action] {
    if (auto t = weak.lock()) ((*t).*action)();
  });
}

void removeHeader(UIScrollView& scrollView);
void removeFooter(UIScrollView& scrollView);

// Each does nothing without the control.
void headerBeginRefreshing(UIScrollView& scrollView);
void headerEndRefreshing(UIScrollView& scrollView);
bool isHeaderRefreshing(const UIScrollView& scrollView);
void footerBeginRefreshing(UIScrollView& scrollView);
void footerEndRefreshing(UIScrollView& scrollView);
bool isFooterRefreshing(const UIScrollView& scrollView);
void setFooterHidden(UIScrollView& scrollView, bool hidden);

// A finger pulls the content past its top (bottom) and lets go: the view
// springs back and the header (footer) begins refreshing. NO when there is no
// such control, the view does not scroll or bounce, or the control is hidden.
bool pullDown(UIScrollView& scrollView);
bool pullUp(UIScrollView& scrollView);

}  // namespace Refresh
