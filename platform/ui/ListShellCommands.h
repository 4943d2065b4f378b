#pragma once
// The device shell's list commands:
//   scroll N      moves the main scroll view's content by N points (a drag
//                 that stops there; vertical unless it only scrolls sideways)
//   pull down     pulls the main list past its top (pull-to-refresh)
//   pull up       pulls it past its bottom (load more)
//   select ROW    selects row ROW ("R" in section 0, or "S.R") of the list
//                 as a finger on the row's background does (the list's own
//                 selection, never a control inside the row), scrolling it
//                 into view first
// Each acts on the top-most scroll view under a finger at the middle of the
// screen (for select, the top-most list), which can scroll; without one
// there, on the main scroll view: the one with the largest part on screen.

#include <memory>
#include <string>

class UIWindow;
class UIScrollView;

namespace ListShellCommands {

std::shared_ptr<UIScrollView> mainScrollView(const std::shared_ptr<UIWindow>& window, bool listsOnly = false);
std::shared_ptr<UIScrollView> scrollViewUnderFinger(const std::shared_ptr<UIWindow>& window, bool listsOnly = false);

// Each answers NO with the reason in `problem`.
bool scroll(const std::shared_ptr<UIWindow>& window, const std::string& arg, std::string& problem);
bool pull(const std::shared_ptr<UIWindow>& window, const std::string& arg, std::string& problem);
bool select(const std::shared_ptr<UIWindow>& window, const std::string& arg, std::string& problem);

}  // namespace ListShellCommands
