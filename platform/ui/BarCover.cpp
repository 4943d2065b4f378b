/*
 * Finds how far bars overlap a view by walking its window's view tree in drawing order. Every
 * rectangle is converted to window coordinates. A hidden or nearly transparent view is skipped
 * together with its subtree. Views drawn before the view, and the view's own subtree, are never
 * counted.
 */
#include "platform/ui/BarCover.h"

#include <algorithm>
#include <functional>

#include "platform/ui/UIApplication.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UIToolbar.h"
#include "platform/ui/UIWindow.h"

namespace BarCover {
namespace {

bool isBar(const UIView& view) {
  return dynamic_cast<const UINavigationBar*>(&view) || dynamic_cast<const UITabBar*>(&view) ||
         dynamic_cast<const UIToolbar*>(&view);
}

bool shows(const UIView& view) { return !view.isHidden() && view.alpha() >= 0.01; }

}  // namespace

UIEdgeInsets insetsOver(const UIView& view) {
  const auto window = view.window();
  if (!window) return {};
  const CGRect own = view.convertRect_toView(view.bounds(), window);
  const CGFloat windowMiddle = CGRectGetMidY(window->bounds());
  CGFloat top = CGRectGetMinY(own);
  CGFloat bottom = CGRectGetMaxY(own);
  const CGRect statusBar = UIApplication::sharedApplication().statusBarFrame();
  // Example: a view spanning 0 to 800 in the window under a 20-point status bar gives top 20. A
  // tab bar from 751 to 800, below the window's middle, gives bottom 751. The insets are then 20
  // at the top and 49 at the bottom.
  if (statusBar.size.height > 0) top = std::max(top, CGRectGetMaxY(statusBar));

  // Views drawn after the view, outside it, in the order they are drawn.
  bool after = false;
  const std::function<void(const UIView&)> walk = [&](const UIView& v) {
    if (!shows(v)) return;
    if (&v == &view) {
      after = true;
      return;
    }
    // A bar's own subviews are not walked; the bar counts as one rectangle.
    if (after && isBar(v)) {
      const CGRect bar = v.convertRect_toView(v.bounds(), window);
      if (CGRectGetMidY(bar) < windowMiddle) {
        top = std::max(top, CGRectGetMaxY(bar));
      } else {
        bottom = std::min(bottom, CGRectGetMinY(bar));
      }
      return;
    }
    for (const auto& child : v.subviews()) walk(*child);
  };
  walk(*window);
  // The max with 0 keeps a bar that ends above the view's top, or starts below its bottom, from
  // giving a negative inset.
  return UIEdgeInsetsMake(std::max<CGFloat>(0, top - CGRectGetMinY(own)), 0,
                          std::max<CGFloat>(0, CGRectGetMaxY(own) - bottom), 0);
}

}  // namespace BarCover
