#include "platform/ui/ListShellCommands.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "platform/ui/Finger.h"
#include "platform/ui/ModalAlert.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/ScrollEdge.h"
#include "platform/ui/UIActivityIndicatorView.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/ShellTargets.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIWindow.h"

namespace {

std::optional<NSIndexPath> parsePath(const std::string& arg) {
  const auto dot = arg.find('.');
  const std::string first = arg.substr(0, dot);
  char* end = nullptr;
  const long a = std::strtol(first.c_str(), &end, 10);
  if (first.empty() || *end != '\0' || a < 0) return std::nullopt;
  if (dot == std::string::npos) return NSIndexPath{0, a};
  const std::string second = arg.substr(dot + 1);
  const long b = std::strtol(second.c_str(), &end, 10);
  if (second.empty() || *end != '\0' || b < 0) return std::nullopt;
  return NSIndexPath{a, b};
}

}  // namespace

namespace ListShellCommands {

std::shared_ptr<UIScrollView> mainScrollView(const std::shared_ptr<UIWindow>& window, bool listsOnly) {
  std::shared_ptr<UIScrollView> best;
  CGFloat bestArea = 0;
  for (const auto& e : ScreenDump::entries(window)) {
    auto sv = std::dynamic_pointer_cast<UIScrollView>(e.view);
    if (!sv) continue;
    if (listsOnly && !std::dynamic_pointer_cast<UITableView>(sv) && !std::dynamic_pointer_cast<UICollectionView>(sv))
      continue;
    const CGFloat area = e.visibleRect.size.width * e.visibleRect.size.height;
    if (area > 0 && area >= bestArea) {
      best = sv;
      bestArea = area;
    }
  }
  return best;
}

std::shared_ptr<UIScrollView> scrollViewUnderFinger(const std::shared_ptr<UIWindow>& window, bool listsOnly) {
  if (!window) return nullptr;
  window->layoutIfNeeded();
  const CGRect b = window->bounds();
  const auto hit = ShellTargets::hitAt(window, CGPointMake(CGRectGetMidX(b), CGRectGetMidY(b)));
  // An up or down stroke there moves the nearest that moves that way (a
  // text or a strip in a row that cannot leaves it to the list), else a
  // sideways one (a pager).
  if (!listsOnly) {
    for (const auto axis : {UIScrollView::Axis::Vertical, UIScrollView::Axis::Horizontal})
      if (auto sv = UIScrollView::strokeTarget(hit, axis)) return sv;
  }
  std::shared_ptr<UIScrollView> first;
  for (auto v = hit; v; v = v->superview()) {
    auto sv = std::dynamic_pointer_cast<UIScrollView>(v);
    if (!sv) continue;
    if (listsOnly && !std::dynamic_pointer_cast<UITableView>(sv) && !std::dynamic_pointer_cast<UICollectionView>(sv))
      continue;
    if (!first) first = sv;
    if (sv->movesAlong(UIScrollView::Axis::Vertical) || sv->movesAlong(UIScrollView::Axis::Horizontal)) return sv;
  }
  return first ? first : mainScrollView(window, listsOnly);
}

namespace {

// How far inside a row's ends a finger swiping across it starts and stops.
constexpr CGFloat kRowSwipeInset = 10;

// The row a finger at `point` (window coordinates) lands in, and its table.
std::shared_ptr<UITableViewCell> rowAt(const std::shared_ptr<UIWindow>& window, CGPoint point,
                                       std::shared_ptr<UITableView>& table) {
  for (auto v = ShellTargets::hitAt(window, point); v; v = v->superview()) {
    auto cell = std::dynamic_pointer_cast<UITableViewCell>(v);
    if (!cell) continue;
    table = cell->tableView();
    return table ? cell : nullptr;
  }
  return nullptr;
}

// A finger across the row from end to end (its part on screen), at `point`'s height.
bool swipeAcrossRow(const std::shared_ptr<UIWindow>& window, const UITableViewCell& cell, const UITableView& table,
                    CGPoint point, bool left, std::string& problem) {
  const CGRect row = cell.convertRect_toView(cell.bounds(), nullptr);
  const CGRect list = table.convertRect_toView(table.bounds(), nullptr);
  const CGFloat start = std::max(CGRectGetMinX(row), CGRectGetMinX(list)) + kRowSwipeInset;
  const CGFloat end = std::min(CGRectGetMaxX(row), CGRectGetMaxX(list)) - kRowSwipeInset;
  const CGPoint from = CGPointMake(left ? end : start, point.y), to = CGPointMake(left ? start : end, point.y);
  if (Finger::swipe(from, to, 5, window)) return true;
  problem = Finger::lastError();
  return false;
}

// The most strokes one command makes, so a list that keeps growing cannot
// hold the shell for ever.
constexpr int kMaxStrokes = 20000;
// How far past the end a finger pulls.
constexpr CGFloat kPullDistance = 60;
// Further than any list is long.
constexpr CGFloat kToTheEnd = 1e9;

bool scrollsSideways(const UIScrollView& sv) {
  return !sv.movesAlong(UIScrollView::Axis::Vertical) && sv.movesAlong(UIScrollView::Axis::Horizontal);
}

// The longest stroke: a third of what shows of the list between its insets,
// or one page of a pager (a shorter stroke would spring back).
CGFloat strokeLength(const UIScrollView& sv, bool sideways) {
  const CGSize size = sv.bounds().size;
  const UIEdgeInsets insets = sv.contentInset();
  if (sv.isPagingEnabled()) return std::max<CGFloat>(1, sideways ? size.width : size.height);
  const CGFloat shown = sideways ? size.width - insets.left - insets.right : size.height - insets.top - insets.bottom;
  return std::max<CGFloat>(1, std::floor(shown / 3));
}

CGPoint clamped(const UIScrollView& sv, CGPoint p) {
  const CGPoint lo = sv.minimumContentOffset(), hi = sv.maximumContentOffset();
  return CGPointMake(std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y));
}

// How far past its edge a stroke that finds nothing more to show pulls the
// content (it follows the finger half as far there): short of a pull, so it
// starts no refresh or load-more, which pull down and pull up are for.
constexpr CGFloat kMostBounce = RefreshControl::pullDistance / 2;

// A stroke of `by` points at an edge of the content, or on a list shorter
// than itself: the content goes a little past the edge and springs back, and
// the delegate hears the drag. NO when the view does not bounce that way.
bool bounce(UIScrollView& sv, bool sideways, CGFloat by) {
  const auto axis = sideways ? UIScrollView::Axis::Horizontal : UIScrollView::Axis::Vertical;
  if (!sv.bounces() || !sv.movesAlong(axis) || std::fabs(by) < ScrollEdge::tolerance) return false;
  CGPoint past = sv.contentOffset();
  (sideways ? past.x : past.y) += std::copysign(std::min(std::fabs(by) / 2, kMostBounce), by);
  return sv.scrollTo(past);
}

// A spinner turning inside the part of the list on screen (`shown`, in
// window coordinates): a load under way.
bool spinnerTurning(const UIView& view, const CGRect& shown) {
  for (const auto& child : view.subviews()) {
    if (child->isHidden() || child->alpha() < 0.01) continue;
    if (const auto spinner = std::dynamic_pointer_cast<UIActivityIndicatorView>(child); spinner && spinner->isAnimating()) {
      if (CGRectIntersectsRect(spinner->convertRect_toView(spinner->bounds(), nullptr), shown)) return true;
    }
    if (spinnerTurning(*child, shown)) return true;
  }
  return false;
}

}  // namespace

CGFloat strokeBy(UIScrollView& sv, CGFloat by, const AfterStroke& afterStroke) {
  const auto keep = sv.shared_from_this();
  sv.layoutIfNeeded();
  const bool sideways = scrollsSideways(sv);
  const CGPoint start = sv.contentOffset();
  CGFloat travelled = 0;
  for (int stroke = 0; std::fabs(by - travelled) >= 0.5 && stroke < kMaxStrokes; ++stroke) {
    const CGFloat length = strokeLength(sv, sideways);
    const CGFloat want = std::clamp(by - travelled, -length, length);
    const CGPoint from = sv.contentOffset();
    CGPoint target = from;
    (sideways ? target.x : target.y) += want;
    target = clamped(sv, target);
    if (target == from) {
      // At the end: what the last stroke started may still make the list longer.
      if (afterStroke) afterStroke(true);
      sv.layoutIfNeeded();
      target = from;
      (sideways ? target.x : target.y) += want;
      target = clamped(sv, target);
      // A stroke that finds nothing to move still moves a list that bounces
      // (its delegate hears the drag, and what that starts lands too).
      if (target == from) {
        if (travelled == 0 && bounce(sv, sideways, want) && afterStroke) afterStroke(true);
        break;
      }
    }
    if (!sv.scrollTo(target)) break;
    travelled += sideways ? target.x - from.x : target.y - from.y;
    if (afterStroke) afterStroke(false);
  }
  const CGPoint end = sv.contentOffset();
  return sideways ? end.x - start.x : end.y - start.y;
}

bool scroll(const std::shared_ptr<UIWindow>& window, const std::string& arg, std::string& problem,
            const AfterStroke& afterStroke) {
  char* end = nullptr;
  const double by = std::strtod(arg.c_str(), &end);
  if (arg.empty() || *end != '\0' || !std::isfinite(by)) {
    problem = "scroll takes a number of points (negative goes back): scroll 300";
    return false;
  }
  auto sv = scrollViewUnderFinger(window);
  if (!sv) {
    problem = "nothing on screen scrolls";
    return false;
  }
  if (!sv->isScrollEnabled() || !sv->takesTouches()) {
    problem = "the list on screen does not scroll";
    return false;
  }
  strokeBy(*sv, static_cast<CGFloat>(by), afterStroke);
  return true;
}

bool pull(const std::shared_ptr<UIWindow>& window, const std::string& arg, std::string& problem,
          const LoadStarted& loadStarted) {
  if (arg != "down" && arg != "up") {
    problem = "pull down or pull up";
    return false;
  }
  auto sv = scrollViewUnderFinger(window);
  if (!sv) {
    problem = "nothing on screen scrolls";
    return false;
  }
  if (arg == "down") {
    if (!Refresh::pullDown(*sv)) {
      problem = "the list on screen has no pull-to-refresh it can start";
      return false;
    }
    return true;
  }
  const auto& footer = sv->refreshFooter();
  if (footer && !footer->isHidden()) {
    // The rows on the way pass through the screen first, as under a finger;
    // a list that asks its next page by itself at its end has asked it then
    // (and may take no touches until it comes).
    const CGSize before = sv->contentSize();
    strokeBy(*sv, kToTheEnd);
    if (Refresh::pullUp(*sv)) return true;
    const CGRect shown = sv->convertRect_toView(sv->bounds(), nullptr);
    if ((loadStarted && loadStarted()) || sv->contentSize().height > before.height || spinnerTurning(*sv, shown))
      return true;
    problem = "the list on screen has no load-more it can start";
    return false;
  }
  if (!sv->isScrollEnabled() || !sv->takesTouches()) {
    problem = "the list on screen does not scroll";
    return false;
  }
  // No footer: the load-more is the row at the end, which starts loading
  // when it shows. The finger goes to the end and pulls past it; nothing
  // lands on the way, so it starts one page.
  const CGSize before = sv->contentSize();
  strokeBy(*sv, kToTheEnd);
  const bool sideways = scrollsSideways(*sv);
  CGPoint past = sv->maximumContentOffset();
  (sideways ? past.x : past.y) += kPullDistance;
  if (sv->bounces()) sv->drag(past, CGPointZero);
  const CGRect shown = sv->convertRect_toView(sv->bounds(), nullptr);
  const bool grew = sideways ? sv->contentSize().width > before.width : sv->contentSize().height > before.height;
  if ((loadStarted && loadStarted()) || grew || spinnerTurning(*sv, shown)) return true;
  problem = "the list on screen has no load-more it can start (its last page shows)";
  return false;
}

bool select(const std::shared_ptr<UIWindow>& window, const std::string& arg, std::string& problem) {
  const auto path = parsePath(arg);
  if (!path) {
    problem = "select takes a row: R, or S.R for row R of section S";
    return false;
  }
  auto sv = scrollViewUnderFinger(window, true);
  if (!sv) {
    problem = "there is no list on screen";
    return false;
  }
  if (ModalAlert::topAlert()) {
    problem = "an alert is showing: press one of its buttons";
    return false;
  }
  // Scrolled into view, then touched on the row's background: the list's own
  // highlight and selection, whatever control lies inside the row.
  if (auto table = std::dynamic_pointer_cast<UITableView>(sv)) {
    std::shared_ptr<UITableViewCell> cell;
    if (path->section < table->numberOfSections() && path->row < table->numberOfRowsInSection(path->section)) {
      table->scrollToRowAtIndexPath_atScrollPosition_animated(*path, UITableViewScrollPosition::None, false);
      table->layoutIfNeeded();
      cell = table->cellForRowAtIndexPath(*path);
    }
    CGPoint point;
    if (!cell || !Finger::touchPoint(cell, point)) {
      problem = "there is no row " + path->description() + " a finger can reach";
      return false;
    }
    table->cellTouchBegan(*cell);
    table->cellTouchEnded(*cell, true);
    return true;
  }
  auto collection = std::dynamic_pointer_cast<UICollectionView>(sv);
  std::shared_ptr<UICollectionViewCell> cell;
  if (path->section < collection->numberOfSections() && path->row < collection->numberOfItemsInSection(path->section)) {
    collection->scrollToItemAtIndexPath_atScrollPosition_animated(*path, UICollectionViewScrollPositionNone, false);
    collection->layoutIfNeeded();
    cell = collection->cellForItemAtIndexPath(*path);
  }
  CGPoint point;
  if (!cell || !Finger::touchPoint(cell, point)) {
    problem = "there is no item " + path->description() + " a finger can reach";
    return false;
  }
  collection->cellTouchBegan(*cell);
  collection->cellTouchEnded(*cell, true);
  return true;
}

bool swipe(const std::shared_ptr<UIWindow>& window, CGPoint from, const CGRect& area, const std::string& direction,
           std::string& problem) {
  const bool left = direction == "left", right = direction == "right", up = direction == "up";
  const bool sideways = left || right;
  std::shared_ptr<UITableView> table;
  const auto row = sideways ? rowAt(window, from, table) : nullptr;
  // A row of a list that offers swipe-to-delete takes the swipe itself.
  if (row && table->deletableRowAtPoint(table->convertPoint_fromView(from, nullptr)))
    return swipeAcrossRow(window, *row, *table, from, left, problem);
  // The scroll view the stroke moves: under the finger, or the nearest
  // around it that moves along the swipe.
  if (auto sv = UIScrollView::strokeTarget(ShellTargets::hitAt(window, from),
                                           sideways ? UIScrollView::Axis::Horizontal : UIScrollView::Axis::Vertical)) {
    const CGSize size = sv->bounds().size;
    const CGFloat page = sideways ? size.width : size.height;
    const CGFloat by = sv->isPagingEnabled() ? page : page * 0.6;
    CGPoint to = sv->contentOffset();
    if (sideways)
      to.x += left ? by : -by;
    else
      to.y += up ? by : -by;
    const CGPoint target = clamped(*sv, to);
    if (target != sv->contentOffset() || !bounce(*sv, sideways, sideways ? to.x - target.x : to.y - target.y))
      sv->drag(target, CGPointZero);
    return true;
  }
  // Nothing scrolls that way: across the row, else across the area, for
  // whatever recognises swipes there.
  if (row) return swipeAcrossRow(window, *row, *table, from, left, problem);
  const CGFloat dx = sideways ? (left ? -0.6 : 0.6) * area.size.width : 0;
  const CGFloat dy = sideways ? 0 : (up ? -0.3 : 0.3) * area.size.height;
  if (Finger::swipe(from, CGPointMake(from.x + dx, from.y + dy), 5, window)) return true;
  problem = Finger::lastError();
  return false;
}

}  // namespace ListShellCommands
