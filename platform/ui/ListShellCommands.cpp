#include "platform/ui/ListShellCommands.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "platform/ui/Refresh.h"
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

bool scroll(const std::shared_ptr<UIWindow>& window, const std::string& arg, std::string& problem) {
  char* end = nullptr;
  const double by = std::strtod(arg.c_str(), &end);
  if (arg.empty() || *end != '\0') {
    problem = "scroll takes a number of points (negative goes back)";
    return false;
  }
  auto sv = mainScrollView(window);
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
  auto sv = mainScrollView(window);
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
  auto sv = mainScrollView(window, true);
  bool ok = false;
  if (auto table = std::dynamic_pointer_cast<UITableView>(sv))
    ok = table->tapRowAtIndexPath(*path);
  else if (auto collection = std::dynamic_pointer_cast<UICollectionView>(sv))
    ok = collection->tapItemAtIndexPath(*path);
  else {
    problem = "there is no list on screen";
    return false;
  }
  if (!ok) problem = "there is no row " + path->description() + " a finger can reach";
  return ok;
}

}  // namespace ListShellCommands
