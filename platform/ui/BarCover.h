#pragma once
// How much of a view the bars drawn over it cover, so a view that lays out
// controls over a whole screen (a pop-up menu) can keep them where a finger
// reaches: the status bar, and every navigation bar, tab bar and tool bar
// shown in the view's window after the view (so over it), outside the view
// itself. A bar in the upper half of the window covers from the view's top
// down to the bar's bottom, one in the lower half from the bar's top down
// to the view's bottom. Nothing covers a view outside a window.
//
//   const UIEdgeInsets covered = BarCover::insetsOver(*menu);
//   const CGFloat bottom = menu->bounds().size.height - covered.bottom;   // above the tab bar

#include "platform/foundation/Geometry.h"

class UIView;

namespace BarCover {

// Top and bottom only; left and right are 0.
UIEdgeInsets insetsOver(const UIView& view);

}  // namespace BarCover
