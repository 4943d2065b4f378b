#include "platform/ui/ListShellCommands.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "platform/ui/Finger.h"
#include "platform/ui/ModalAlert.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/ScreenDump.h"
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
  UIEvent probe({}, 0);
  std::shared_ptr<UIScrollView> first;
  for (auto v = window->hitTest_withEvent(CGPointMake(CGRectGetMidX(b), CGRectGetMidY(b)), &probe); v; v = v->superview()) {
    auto sv = std::dynamic_pointer_cast<UIScrollView>(v);
    if (!sv) continue;
    if (listsOnly && !std::dynamic_pointer_cast<UITableView>(sv) && !std::dynamic_pointer_cast<UICollectionView>(sv))
      continue;
    if (!first) first = sv;
    // A zoom page inside a pager moves only with its pager: the first one
    // whose content is larger than it, else the first one found.
    const CGSize content = sv->contentSize(), size = sv->bounds().size;
    if (sv->isScrollEnabled() && (content.width > size.width || content.height > size.height)) return sv;
  }
  return first ? first : mainScrollView(window, listsOnly);
}

bool scroll(const std::shared_ptr<UIWindow>& window, const std::string& arg, std::string& problem) {
  char* end = nullptr;
  const double by = std::strtod(arg.c_str(), &end);
  if (arg.empty() || *end != '\0') {
    problem = "scroll takes a number of points (negative goes back)";
    return false;
  }
  auto sv = scrollViewUnderFinger(window);
  if (!sv) {
    problem = "nothing on screen scrolls";
    return false;
  }
  const CGSize content = sv->contentSize(), size = sv->bounds().size;
  const bool sideways = content.width > size.width && content.height <= size.height;
  CGPoint target = sv->contentOffset();
  (sideways ? target.x : target.y) += by;
  const CGPoint lo = sv->minimumContentOffset(), hi = sv->maximumContentOffset();
  target = CGPointMake(std::clamp(target.x, lo.x, hi.x), std::clamp(target.y, lo.y, hi.y));
  if (!sv->scrollTo(target)) {
    problem = "the list on screen does not scroll";
    return false;
  }
  return true;
}

bool pull(const std::shared_ptr<UIWindow>& window, const std::string& arg, std::string& problem) {
  if (arg != "down" && arg != "up") {
    problem = "pull down or pull up";
    return false;
  }
  auto sv = scrollViewUnderFinger(window);
  if (!sv) {
    problem = "nothing on screen scrolls";
    return false;
  }
  const bool down = arg == "down";
  if (!(down ? Refresh::pullDown(*sv) : Refresh::pullUp(*sv))) {
    problem = down ? "the list on screen has no pull-to-refresh it can start" : "the list on screen has no load-more it can start";
    return false;
  }
  return true;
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

}  // namespace ListShellCommands
