/*
 * Turns a screen dump's entries into a short listing of only the views a user would read or touch.
 * Lines that changed since the previous listing are marked "* ", and text that disappeared is
 * named. Between calls it keeps previous_ and previousAt_, what was shown last time keyed by view
 * address, and printedBefore_. describe also moves the last board text into boardBefore_, so
 * describeBoardChange must follow describe each round to be compared against the previous board.
 * describeBoard sums up a group of cells and controls as a key count, a few key names and paging
 * help.
 */
#include "platform/ui/BriefScreen.h"

#include <algorithm>
#include <set>

#include "platform/ui/UICollectionViewCell.h"
#include "platform/ui/ShellTargets.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIPageControl.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UISearchBar.h"
#include "platform/ui/UITableViewCell.h"
#include "platform/ui/UITextInput.h"
#include "platform/ui/UIWindow.h"

// An entry is kept for any of these: text, a screen flag, being at depth 1, being an interactive
// kind, having an enabled gesture recognizer, or being a picture that is a touch target.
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
  // A view that passes none of the checks above and has no picture is left out.
  if (line.image.empty()) return false;
  // A picture with a control over it (a round avatar) is what the finger aims at.
  const auto& children = view->subviews();
  if (std::any_of(children.begin(), children.end(), [](const auto& c) { return std::dynamic_pointer_cast<UIControl>(c) != nullptr; }))
    return true;
  // So is a picture drawn over what takes the touch beneath it (a raised button's picture).
  const CGRect& shown = entry.visibleRect;
  // A picture with no visible area is never kept.
  return shown.size.width > 0 && shown.size.height > 0 &&
         ShellTargets::touchedThrough(view->window(), view, CGPointMake(CGRectGetMidX(shown), CGRectGetMidY(shown)));
}

std::string BriefScreen::describe(const std::vector<ScreenDump::Entry>& entries) {
  // Records whether a listing came before this one, so describeBoardChange stars only a changed
  // board and never the first.
  screenBefore_ = printedBefore_;
  boardBefore_ = std::move(boardNow_);
  boardNow_.clear();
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
    // An address alone is not enough: the slot must still hold the same live view, so a new view
    // that reuses a freed address counts as changed.
    const bool same = before != previousAt_.end() && previous_[before->second].view.lock() == e.view &&
                      previous_[before->second].content == content;
    // Nothing is starred on the first listing.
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
    // Text counts as gone when nothing shown now has it and its view no longer shows. Empty text
    // is never reported, and repeated text is reported once.
    if (seen.text.empty() || shownNow.contains(seen.text) || (view && nowAt.contains(view.get()))) continue;
    if (std::find(gone.begin(), gone.end(), seen.text) == gone.end()) gone.push_back(seen.text);
  }
  if (!gone.empty()) {
    out += "gone:";
    // At most kGoneNamed texts are named; the rest are only counted.
    for (std::size_t i = 0; i < gone.size() && i < kGoneNamed; ++i) out += (i ? ", " : " ") + ScreenDump::quote(gone[i]);
    if (gone.size() > kGoneNamed) out += " and " + std::to_string(gone.size() - kGoneNamed) + " more";
    out += "\n";
  }
  // Now that the comparison is done, this listing becomes the one the next call compares against.
  previous_ = std::move(now);
  previousAt_ = std::move(nowAt);
  printedBefore_ = true;
  return out;
}

namespace {

bool isCell(const std::shared_ptr<UIView>& view) {
  return std::dynamic_pointer_cast<UITableViewCell>(view) || std::dynamic_pointer_cast<UICollectionViewCell>(view);
}

// A key of a board: a cell, or a control that lies in no cell.
bool isKey(const std::shared_ptr<UIView>& view) {
  // A control inside a cell counts with its cell, checked over all its ancestors, and a page
  // control is never a key.
  if (isCell(view)) return true;
  if (!std::dynamic_pointer_cast<UIControl>(view) || std::dynamic_pointer_cast<UIPageControl>(view)) return false;
  for (auto up = view->superview(); up; up = up->superview())
    if (isCell(up)) return false;
  return true;
}

}  // namespace

std::string BriefScreen::describeBoard(const std::vector<ScreenDump::Entry>& board) {
  if (board.empty()) return "";
  std::vector<int> keys;
  std::vector<std::string> named;
  std::string page;
  const ScreenDump::Entry* pager = nullptr;
  for (std::size_t i = 0; i < board.size(); ++i) {
    const auto& entry = board[i];
    for (const auto& flag : entry.line.flags)
      if (flag.starts_with("page=") && page.empty()) page = flag.substr(5);
    if (const auto scroll = std::dynamic_pointer_cast<UIScrollView>(entry.view);
        scroll && !pager && scroll->contentSize().width > scroll->bounds().size.width)
      pager = &entry;
    if (!isKey(entry.view)) continue;
    keys.push_back(entry.index);
    // named grows to at most kBoardKeysNamed + 1 entries; the extra one only signals that names
    // were cut.
    if (named.size() > kBoardKeysNamed) continue;
    // What the key shows: its own text or picture, else its first inner one.
    std::string shows;
    // Searches the key and the deeper entries that follow it, which are its subtree in dump order,
    // stopping at the first text or picture; on each entry, text is checked before the picture.
    for (std::size_t j = i; j < board.size() && (j == i || board[j].depth > entry.depth) && shows.empty(); ++j) {
      if (!board[j].line.text.empty())
        shows = ScreenDump::quote(board[j].line.text);
      else if (!board[j].line.image.empty())
        shows = "image=" + board[j].line.image;
    }
    if (!shows.empty()) named.push_back(shows);
  }
  const auto& top = board.front();
  std::string out = "board #" + std::to_string(top.index) + " " + top.line.kind + ": " + std::to_string(keys.size()) +
                    (keys.size() == 1 ? " key" : " keys");
  if (!keys.empty())
    out += keys.size() == 1 ? " #" + std::to_string(keys.front())
                            : " #" + std::to_string(keys.front()) + " to #" + std::to_string(keys.back());
  for (std::size_t i = 0; i < named.size() && i < kBoardKeysNamed; ++i) out += (i == 0 ? ": " : " ") + named[i];
  // "..." also marks keys that showed neither text nor picture and so have no name.
  if (named.size() > kBoardKeysNamed || keys.size() > named.size()) out += " ...";
  out += "\n  ";
  if (!page.empty()) {
    out += "page " + page;
    if (pager) out += " (swipe #" + std::to_string(pager->index) + " left or right turns it)";
    out += "; ";
  }
  return out + "tap a key by its text or #N; `screen` lists every key\n";
}

std::string BriefScreen::describeBoardChange(const std::vector<ScreenDump::Entry>& board) {
  // The unstarred text is stored so the next round compares against it.
  boardNow_ = describeBoard(board);
  // An empty board gives an empty string, which is never starred.
  return screenBefore_ && boardNow_ != boardBefore_ ? "* " + boardNow_ : boardNow_;
}
