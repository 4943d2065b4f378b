/*
 * Batches marks into one main-run-loop pass that lays out shown windows, then draws their visible
 * views.
 */
#include "platform/ui/DisplayCycle.h"

#include <atomic>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIWindow.h"

namespace {

std::atomic<bool> gScheduled{false};

void drawVisible(const std::shared_ptr<UIView>& view) {
  // A hidden or nearly transparent view skips its whole subtree.
  if (view->isHidden() || view->alpha() < 0.01) return;
  view->displayIfNeeded();
  const auto children = view->subviews();
  for (const auto& child : children) drawVisible(child);
}

}  // namespace

void DisplayCycle::schedule() {
  // Marks made before the pass runs queue only one block.
  if (gScheduled.exchange(true)) return;
  NSRunLoop::mainRunLoop().performBlock([] {
    // Cleared first, so marks made during the pass queue another one.
    gScheduled = false;
    runNow();
  });
}

void DisplayCycle::runNow() {
  const auto windows = UIApplication::sharedApplication().windows();
  for (const auto& w : windows)
    if (!w->isHidden()) w->layoutIfNeeded();
  for (const auto& w : windows) drawVisible(w);
}

void DisplayCycle::resetForTesting() { gScheduled = false; }
