#pragma once
// The device shell's list commands:
//   scroll N      moves the main scroll view's content by N points as a
//                 finger does: in strokes no longer than a third of what
//                 shows of the list, each a drag the list hears (vertical
//                 unless it only scrolls sideways), so every row passes
//                 through the screen and every load-more a finger would start
//                 is started; the shell lets the replies land between strokes
//   pull down     pulls the main list past its top (pull-to-refresh)
//   pull up       strokes to the end of the list, then pulls it past its
//                 bottom: its load-more footer, or else the load-more row at
//                 its end that starts loading when it shows (one page: no
//                 reply lands on the way)
//   swipe         a finger across a point (the middle of the screen, or of a
//                 view the shell names): on a row of a list that offers
//                 swipe-to-delete, across that row (a left swipe shows its
//                 delete button); else it moves the scroll view a stroke
//                 there moves that way (a page of a pager or a board, a
//                 stretch of a list); else, on a row, across the
//                 row; else a stroke across the named area, for whatever
//                 recognises swipes there
//   select ROW    selects row ROW ("R" in section 0, or "S.R") of the list
//                 as a finger on the row's background does (the list's own
//                 selection, never a control inside the row), scrolling it
//                 into view first
// Each acts on the scroll view a finger's stroke at the middle of the screen
// moves (UIScrollView::strokeTarget): an up or down stroke there, else a
// sideways one, so a text or a strip in a row that cannot move that way
// leaves the stroke to its list (for select, the top-most list); without
// one there, on the main scroll view: the one with the largest part on
// screen. A command's strokes all go to the view its first one moves.

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Geometry.h"

class UIWindow;
class UIScrollView;

namespace ListShellCommands {

std::shared_ptr<UIScrollView> mainScrollView(const std::shared_ptr<UIWindow>& window, bool listsOnly = false);
std::shared_ptr<UIScrollView> scrollViewUnderFinger(const std::shared_ptr<UIWindow>& window, bool listsOnly = false);

// Runs after each stroke: what the stroke started may land before the next
// (a next page makes the list longer). `atEnd`: the list can go no further
// unless something lands now.
using AfterStroke = std::function<void(bool atEnd)>;
// Whether a pull up started a load the list itself does not show (a request
// that went out); the list's own signs (a spinner turning in it, more
// content) are looked at here.
using LoadStarted = std::function<bool()>;

// Each answers NO with the reason in `problem`.
bool scroll(const std::shared_ptr<UIWindow>& window, const std::string& arg, std::string& problem,
            const AfterStroke& afterStroke = {});
bool pull(const std::shared_ptr<UIWindow>& window, const std::string& arg, std::string& problem,
          const LoadStarted& loadStarted = {});
bool select(const std::shared_ptr<UIWindow>& window, const std::string& arg, std::string& problem);
// `from` and `area` in window coordinates; `direction` is left, right, up or down.
bool swipe(const std::shared_ptr<UIWindow>& window, CGPoint from, const CGRect& area, const std::string& direction,
           std::string& problem);

// Moves the scroll view by `by` points along its axis in finger strokes;
// answers how far it moved. Stops early at the end of the content that is
// still the end after `afterStroke`. A command whose first stroke finds
// nothing to show (a list shorter than itself, or at that end) bounces a
// list that bounces, short of a pull, and it springs back.
CGFloat strokeBy(UIScrollView& scrollView, CGFloat by, const AfterStroke& afterStroke = {});

}  // namespace ListShellCommands
