#pragma once
// A finger on the screen, for tests and the device shell. Every touch goes
// the way a real one does: the window's hit-test, the gesture recognisers on
// the path, then the view. Points are in window coordinates; the window is
// the key window unless one is given. While an alert shows, only its buttons
// can be pressed.

#include <memory>
#include <string>

#include "platform/foundation/Geometry.h"
#include "platform/ui/UITypes.h"

class UIScrollView;
class UIView;
class UIWindow;

namespace Finger {

// A complete tap: down and up at one point, then no further tap follows.
bool tap(CGPoint point, const std::shared_ptr<UIWindow>& window = nullptr);
// At the centre of the view's part on screen. A view lying over it there
// takes the touch, as it would a person's; NO when the touch would go to a
// view beneath it instead (the view takes none: switched off, or moving in
// an animation that blocks touches).
bool tap(const std::shared_ptr<UIView>& view);
// The button of the top alert with that title, else the topmost visible,
// enabled view showing exactly `text` whose centre a finger can reach.
bool tap(const std::string& text, const std::shared_ptr<UIWindow>& window = nullptr);
// The view numbered `index` in the screen dump.
bool tapIndex(int index, const std::shared_ptr<UIWindow>& window = nullptr);
bool doubleTap(CGPoint point, const std::shared_ptr<UIWindow>& window = nullptr);
bool doubleTap(const std::shared_ptr<UIView>& view);
// Down at `from`, moved in `steps` steps, up at `to`.
bool swipe(CGPoint from, CGPoint to, int steps = 5, const std::shared_ptr<UIWindow>& window = nullptr);
// A scrolling stroke from `from` to `to`: the content under the finger
// follows it along the stroke's longer axis (vertical on a tie), in the
// scroll view UIScrollView::strokeTarget finds from the view the finger
// lands on, released there without speed (past an edge it springs back
// when it bounces). Answers that view; null when nothing there moves that
// way or an alert is showing.
std::shared_ptr<UIScrollView> drag(CGPoint from, CGPoint to, const std::shared_ptr<UIWindow>& window = nullptr);

// Raw touches. down answers the view the finger landed on.
std::shared_ptr<UIView> down(CGPoint point, int tapCount = 1, const std::shared_ptr<UIWindow>& window = nullptr);
void move(CGPoint point, const std::shared_ptr<UIWindow>& window = nullptr);
void up(CGPoint point, const std::shared_ptr<UIWindow>& window = nullptr);
void cancel(const std::shared_ptr<UIWindow>& window = nullptr);

bool tapAlertButton(NSInteger index);
bool tapAlertButton(const std::string& title);

// Where a finger would touch the view: the centre of its part on screen
// (window coordinates); NO when no part of it is on screen.
bool touchPoint(const std::shared_ptr<UIView>& view, CGPoint& point);
std::shared_ptr<UIView> findViewShowingText(const std::string& text, const std::shared_ptr<UIWindow>& window = nullptr);

// Why the last call that answered NO failed.
const std::string& lastError();

}  // namespace Finger
