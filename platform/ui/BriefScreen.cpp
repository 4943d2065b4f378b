#include "platform/ui/BriefScreen.h"

#include <algorithm>
#include <set>

#include "platform/ui/UICollectionViewCell.h"
#include "platform/ui/ShellTargets.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UISearchBar.h"
#include "platform/ui/UITableViewCell.h"
#include "platform/ui/UITextInput.h"
#include "platform/ui/UIWindow.h"

bool BriefScreen::shows(const ScreenDump::Entry& entry) {
  const auto& line = entry.line;
  const auto& view = entry.view;
  if (!line.text.empty()) return true;
  if (std::any_of(line.flags.begin(), line.flags.end(), [](const std::string& f) { return f.starts_with("screen="); }))
    return true;
  // What the window shows over its screens by itself (the photo browser).
  if (entry.depth == 1) return true;
  if (std::dynamic_pointer_cast<UIControl>(view) || std::dynamic_pointer_cast<UITableViewCell>(view) ||
      std::dynamic_pointer_cast<UICollectionViewCell>(view) || std::dynamic_pointer_cast<UIScrollView>(view) ||
      std::dynamic_pointer_cast<UITextInput>(view) || std::dynamic_pointer_cast<UISearchBar>(view))
    return true;
  const auto& recognizers = view->gestureRecognizers();
  if (std::any_of(recognizers.begin(), recognizers.end(), [](const auto& r) { return r->isEnabled(); })) return true;
  if (line.image.empty()) return false;
  // A picture with a control over it (a round avatar) is what the finger aims at.
  const auto& children = view->subviews();
  if (std::any_of(children.begin(), children.end(), [](const auto& c) { return std::dynamic_pointer_cast<UIControl>(c) != nullptr; }))
    return true;
  // So is a picture drawn over what takes the touch beneath it (a raised button's picture).
  const CGRect& shown = entry.visibleRect;
  return shown.size.width > 0 && shown.size.height > 0 &&
         ShellTargets::touchedThrough(view->window(), view, CGPointMake(CGRectGetMidX(shown), CGRectGetMidY(shown)));
}

std::string BriefScreen::describe(const std::vector<ScreenDump::Entry>& entries) {
  std::vector<Seen> now;
  std::unordered_map<const UIView*, std::size_t> nowAt;
  std::string out;
  // The depths of the shown views around the current one.
  std::vector<int> around;
  for (const auto& e : entries) {
    if (!shows(e)) continue;
    while (!around.empty() && around.back() >= e.depth) around.pop_back();
    const std::string content = ScreenDump::describeContent(e.line);
    const auto before = previousAt_.find(e.view.get());
    const bool same = before != previousAt_.end() && previous_[before->second].view.lock() == e.view &&
                      previous_[before->second].content == content;
    out += printedBefore_ && !same ? "* " : "  ";
    out += std::string(around.size() * 2, ' ');
    out += "#" + std::to_string(e.index) + " " + content + "\n";
    around.push_back(e.depth);
    nowAt[e.view.get()] = now.size();
    now.push_back({e.view, content, e.line.text});
  }
  std::set<std::string> shownNow;
  for (const auto& seen : now) shownNow.insert(seen.text);
  std::vector<std::string> gone;
  for (const auto& seen : previous_) {
    const auto view = seen.view.lock();
    if (seen.text.empty() || shownNow.contains(seen.text) || (view && nowAt.contains(view.get()))) continue;
    if (std::find(gone.begin(), gone.end(), seen.text) == gone.end()) gone.push_back(seen.text);
  }
  if (!gone.empty()) {
    out += "gone:";
    for (std::size_t i = 0; i < gone.size() && i < kGoneNamed; ++i) out += (i ? ", " : " ") + ScreenDump::quote(gone[i]);
    if (gone.size() > kGoneNamed) out += " and " + std::to_string(gone.size() - kGoneNamed) + " more";
    out += "\n";
  }
  previous_ = std::move(now);
  previousAt_ = std::move(nowAt);
  printedBefore_ = true;
  return out;
}
