/*
 * Drives the window's touch methods the way a finger would, for tests and the shell. Each call
 * resolves its window (the given one, else the key window), and the tap, swipe and drag calls
 * refuse while a modal alert shows. On failure a call records a reason in one shared string that
 * lastError reads; a later failure replaces it and a success leaves it as it was. Calls aimed at a
 * view take the centre of its visible rect from the screen dump, then run a probe hit-test to see
 * which view would take the touch. drag sends no touches at all: it sets the scroll view's offset
 * directly.
 */
#include "platform/ui/Finger.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/ModalAlert.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/ShellTargets.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIWindow.h"

namespace {

// The reason for the last failure. Only fail and alertBlocks write it, so a call that succeeds
// leaves the previous reason readable.
std::string gError;

// Stores the reason and answers NO, so a caller can `return fail(...)` in one step.
bool fail(std::string why) {
  gError = std::move(why);
  return false;
}

// A null window means the key window; the result is still null when there is no key window.
std::shared_ptr<UIWindow> resolve(const std::shared_ptr<UIWindow>& window) {
  return window ? window : UIApplication::sharedApplication().keyWindow();
}

// YES while an alert is up, and records why; the caller then answers NO without touching anything.
bool alertBlocks() {
  if (!ModalAlert::topAlert()) return false;
  gError = "an alert is showing: press one of its buttons";
  return true;
}

// The probe hit-test uses an empty event. The view counts as reachable when the hit view is the
// view itself, lies inside it, or is one of its ancestors.
bool reachable(const std::shared_ptr<UIWindow>& window, const std::shared_ptr<UIView>& view, CGPoint p) {
  UIEvent probe({}, 0);
  auto hit = window->hitTest_withEvent(p, &probe);
  return hit && (hit == view || hit->isDescendantOfView(view.get()) || view->isDescendantOfView(hit.get()));
}

// Where a finger aimed at the view lands; NO when the view is off screen or
// the touch would go to a view drawn beneath it: the view itself takes no
// touch there (switched off, or moving in an animation that blocks touches).
// A view lying over it may take the touch, as it does for a person.
bool aim(const std::shared_ptr<UIView>& view, CGPoint& point) {
  if (!Finger::touchPoint(view, point)) return fail("the view is not on screen");
  if (alertBlocks()) return false;
  const auto window = view->window();
  if (reachable(window, view, point)) return true;
  UIEvent probe({}, 0);
  const auto hit = window->hitTest_withEvent(point, &probe);
  if (!hit) return fail("the view takes no touch");
  // Later entries in the dump lie over earlier ones, which is why findViewShowingText reads them
  // backwards to find the topmost. A hit view that is not in the dump keeps -1 and so counts as
  // beneath.
  long viewOrder = -1, hitOrder = -1, order = 0;
  for (const auto& entry : ScreenDump::entries(window)) {
    if (entry.view == view) viewOrder = order;
    if (entry.view == hit) hitOrder = order;
    ++order;
  }
  // Example: the view is entry 4; a hit at entry 7 lies over it and takes the touch, so YES; a hit
  // at entry 2 is beneath it, so NO.
  if (hitOrder > viewOrder) return true;
  return fail("the view takes no touch: it goes to the " + hit->dumpKind() + " beneath");
}

}  // namespace

namespace Finger {

const std::string& lastError() { return gError; }

// With no window this answers null without recording a reason.
std::shared_ptr<UIView> down(CGPoint point, int tapCount, const std::shared_ptr<UIWindow>& window) {
  auto w = resolve(window);
  if (!w || alertBlocks()) return nullptr;
  return w->touchDown(point, tapCount);
}

// move, up and cancel check for no alert and record no error; with no window they do nothing.
void move(CGPoint point, const std::shared_ptr<UIWindow>& window) {
  if (auto w = resolve(window)) w->touchMove(point);
}

void up(CGPoint point, const std::shared_ptr<UIWindow>& window) {
  if (auto w = resolve(window)) w->touchUp(point);
}

void cancel(const std::shared_ptr<UIWindow>& window) {
  if (auto w = resolve(window)) w->touchCancel();
}

bool tap(CGPoint point, const std::shared_ptr<UIWindow>& window) {
  auto w = resolve(window);
  if (!w) return fail("no window");
  if (alertBlocks()) return false;
  // up and endTapSequence run even when down hit nothing, so the window's touch sequence is closed
  // either way.
  auto hit = w->touchDown(point, 1);
  w->touchUp(point);
  // Ends the sequence so a tap that follows at once is not counted as this one's second tap.
  w->endTapSequence();
  if (!hit) return fail("nothing takes a touch there");
  return true;
}

bool touchPoint(const std::shared_ptr<UIView>& view, CGPoint& point) {
  if (!view) return false;
  auto w = view->window();
  if (!w) return false;
  for (const auto& e : ScreenDump::entries(w)) {
    if (e.view != view) continue;
    if (e.visibleRect.size.width <= 0 || e.visibleRect.size.height <= 0) return false;
    point = ShellTargets::centre(e.visibleRect);
    return true;
  }
  return false;
}

bool tap(const std::shared_ptr<UIView>& view) {
  CGPoint p;
  if (!aim(view, p)) return false;
  return tap(p, view->window());
}

// The second down carries tapCount 2. Only the first down's hit decides the answer.
bool doubleTap(CGPoint point, const std::shared_ptr<UIWindow>& window) {
  auto w = resolve(window);
  if (!w) return fail("no window");
  if (alertBlocks()) return false;
  auto hit = w->touchDown(point, 1);
  w->touchUp(point);
  w->touchDown(point, 2);
  w->touchUp(point);
  w->endTapSequence();
  if (!hit) return fail("nothing takes a touch there");
  return true;
}

bool doubleTap(const std::shared_ptr<UIView>& view) {
  CGPoint p;
  if (!aim(view, p)) return false;
  return doubleTap(p, view->window());
}

// steps is raised to at least 1, and move i lands at fraction i/steps, so the last move is exactly
// at `to`. Example: (0,0) to (100,0) in 5 steps moves to x = 20, 40, 60, 80, 100. When down hits
// nothing, no move or up is sent.
bool swipe(CGPoint from, CGPoint to, int steps, const std::shared_ptr<UIWindow>& window) {
  auto w = resolve(window);
  if (!w) return fail("no window");
  if (alertBlocks()) return false;
  if (!w->touchDown(from, 1)) return fail("nothing takes a touch there");
  steps = std::max(steps, 1);
  for (int i = 1; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    w->touchMove(CGPointMake(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t));
  }
  w->touchUp(to);
  w->endTapSequence();
  return true;
}

std::shared_ptr<UIScrollView> drag(CGPoint from, CGPoint to, const std::shared_ptr<UIWindow>& window) {
  auto w = resolve(window);
  if (!w) {
    fail("no window");
    return nullptr;
  }
  if (alertBlocks()) return nullptr;
  // Lays the window out first, so the hit-test and the scroll view's offset use current frames.
  w->layoutIfNeeded();
  const CGFloat dx = to.x - from.x, dy = to.y - from.y;
  // A tie counts as vertical: dx = 30, dy = -30 picks the vertical axis.
  const bool vertical = std::fabs(dy) >= std::fabs(dx);
  UIEvent probe({}, 0);
  auto sv = UIScrollView::strokeTarget(w->hitTest_withEvent(from, &probe),
                                       vertical ? UIScrollView::Axis::Vertical : UIScrollView::Axis::Horizontal);
  if (!sv) {
    fail(std::string("nothing there scrolls ") + (vertical ? "up or down" : "sideways"));
    return nullptr;
  }
  CGPoint target = sv->contentOffset();
  (vertical ? target.y : target.x) -= vertical ? dy : dx;
  sv->scrollTo(target);
  return sv;
}

// Reads the dump backwards so the topmost match wins. The text must match exactly. Disabled views,
// views with no part on screen, and views a probe at their centre cannot reach are skipped. This
// does not check for alerts.
std::shared_ptr<UIView> findViewShowingText(const std::string& text, const std::shared_ptr<UIWindow>& window) {
  auto w = resolve(window);
  if (!w) return nullptr;
  const auto all = ScreenDump::entries(w);
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    if (it->line.text != text || it->line.disabled) continue;
    if (it->visibleRect.size.width <= 0 || it->visibleRect.size.height <= 0) continue;
    if (reachable(w, it->view, ShellTargets::centre(it->visibleRect))) return it->view;
  }
  return nullptr;
}

bool tap(const std::string& text, const std::shared_ptr<UIWindow>& window) {
  // While an alert shows, only its buttons are searched, never the window.
  if (auto alert = ModalAlert::topAlert()) {
    if (alert->tapButtonWithTitle(text)) return true;
    return fail("an alert is showing and has no button \"" + text + "\"");
  }
  auto w = resolve(window);
  if (!w) return fail("no window");
  auto view = findViewShowingText(text, w);
  if (!view) return fail("no visible, enabled view a finger can reach shows \"" + text + "\"");
  // tap(view) aims again, so it can still fail if something beneath would take the touch.
  return tap(view);
}

// index counts entries in ScreenDump::entries. The tap goes to the centre point, so whatever lies
// over that point takes it; no reach check is made.
bool tapIndex(int index, const std::shared_ptr<UIWindow>& window) {
  auto w = resolve(window);
  if (!w) return fail("no window");
  const auto all = ScreenDump::entries(w);
  if (index < 0 || index >= static_cast<int>(all.size())) return fail("no view #" + std::to_string(index));
  const auto& e = all[static_cast<std::size_t>(index)];
  if (e.visibleRect.size.width <= 0 || e.visibleRect.size.height <= 0)
    return fail("view #" + std::to_string(index) + " has no part on screen");
  return tap(ShellTargets::centre(e.visibleRect), w);
}

bool tapAlertButton(NSInteger index) {
  auto alert = ModalAlert::topAlert();
  if (!alert) return fail("no alert is showing");
  if (!alert->tapButtonAtIndex(index)) return fail("the alert has no button " + std::to_string(index));
  return true;
}

bool tapAlertButton(const std::string& title) {
  auto alert = ModalAlert::topAlert();
  if (!alert) return fail("no alert is showing");
  if (!alert->tapButtonWithTitle(title)) return fail("the alert has no button \"" + title + "\"");
  return true;
}

}  // namespace Finger
