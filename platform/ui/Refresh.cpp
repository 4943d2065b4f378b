/*
 * Thin free functions that install, remove, start, stop and query the header and footer refresh
 * controls a scroll view holds, plus two finger drivers. Each begin, end, hide and query call
 * reads the control through the scroll view's accessor and does nothing, or reports false, when
 * none is set. pullDown and pullUp hand the matching control to one shared helper, which drags the
 * content past the edge and then reports whether that drag left the control refreshing.
 */
#include "platform/ui/Refresh.h"

namespace {

// How far past the edge the finger pulls: further than a control needs.
constexpr CGFloat kPullDistance = RefreshControl::pullDistance + 10;

// The finger's drag past the edge starts the control (UIScrollView::drag).
bool pull(UIScrollView& scrollView, const std::shared_ptr<RefreshControl>& control, bool down) {
  // A null, hidden or unscrollable case returns false before the offset is touched, so no drag
  // happens at all.
  if (!control || control->isHidden() || !scrollView.isScrollEnabled() || !scrollView.bounces()) return false;
  // Copying the pointer keeps the control alive through the drag and the check after it, even if
  // the drag replaces the control the scroll view holds.
  const auto keep = control;
  const CGPoint edge = down ? scrollView.minimumContentOffset() : scrollView.maximumContentOffset();
  // Example: with pullDistance 50 the target is 60 points past the edge, so a header whose minimum
  // y is 0 is dragged to y = -60 and a footer whose maximum y is 400 to y = 460; x stays where it
  // is.
  const CGPoint past = CGPointMake(scrollView.contentOffset().x, edge.y + (down ? -kPullDistance : kPullDistance));
  // A failed drag reports false without asking the control.
  if (!scrollView.drag(past, CGPointZero)) return false;
  // Read right after the release: beginRefreshing sets the flag at once, while the callback waits
  // for a later run-loop turn.
  return control->isRefreshing();
}

}  // namespace

namespace Refresh {

// Replaces any header already set; the owner is passed through so the callback stops running once
// the owner is gone.
void addHeaderWithCallback(UIScrollView& scrollView, std::weak_ptr<void> owner, std::function<void()> callback) {
  scrollView.setRefreshHeader(
      RefreshControl::make(RefreshControl::Position::Header, std::move(owner), std::move(callback)));
}

void addFooterWithCallback(UIScrollView& scrollView, std::weak_ptr<void> owner, std::function<void()> callback) {
  scrollView.setRefreshFooter(
      RefreshControl::make(RefreshControl::Position::Footer, std::move(owner), std::move(callback)));
}

// Setting null drops the control, so every later call on it does nothing.
void removeHeader(UIScrollView& scrollView) { scrollView.setRefreshHeader(nullptr); }
void removeFooter(UIScrollView& scrollView) { scrollView.setRefreshFooter(nullptr); }

void headerBeginRefreshing(UIScrollView& scrollView) {
  if (const auto& c = scrollView.refreshHeader()) c->beginRefreshing();
}
void headerEndRefreshing(UIScrollView& scrollView) {
  if (const auto& c = scrollView.refreshHeader()) c->endRefreshing();
}
bool isHeaderRefreshing(const UIScrollView& scrollView) {
  const auto& c = scrollView.refreshHeader();
  return c && c->isRefreshing();
}
void footerBeginRefreshing(UIScrollView& scrollView) {
  if (const auto& c = scrollView.refreshFooter()) c->beginRefreshing();
}
void footerEndRefreshing(UIScrollView& scrollView) {
  if (const auto& c = scrollView.refreshFooter()) c->endRefreshing();
}
bool isFooterRefreshing(const UIScrollView& scrollView) {
  const auto& c = scrollView.refreshFooter();
  return c && c->isRefreshing();
}
void setFooterHidden(UIScrollView& scrollView, bool hidden) {
  if (const auto& c = scrollView.refreshFooter()) c->setHidden(hidden);
}

bool pullDown(UIScrollView& scrollView) { return pull(scrollView, scrollView.refreshHeader(), true); }
bool pullUp(UIScrollView& scrollView) { return pull(scrollView, scrollView.refreshFooter(), false); }

}  // namespace Refresh
