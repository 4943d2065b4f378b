/*
 * Reads and writes a view's frame one part at a time, and checks or clears its direct subviews.
 * Every setter reads the current frame, changes one field and writes the whole frame back through
 * setFrame. The right and bottom setters therefore place the view using its current width or
 * height.
 */
#include "app/base/util/Convenience.h"

#include <algorithm>

namespace Convenience {

bool containsSubView(const UIView& view, const std::shared_ptr<UIView>& subView) {
  const auto& subviews = view.subviews();
  // A null subView gives false. Otherwise the views are compared by identity, through shared_ptr
  // equality.
  return subView && std::find(subviews.begin(), subviews.end(), subView) != subviews.end();
}

bool containsSubViewOfClassType(const UIView& view, const std::type_info& type) {
  const auto& subviews = view.subviews();
  // typeid on the dereferenced subview gives its dynamic class; a view with no subviews gives
  // false.
  return std::any_of(subviews.begin(), subviews.end(),
                     [&type](const std::shared_ptr<UIView>& subview) { return typeid(*subview) == type; });
}

void removeAllSubViews(UIView& view) {
  // Removing changes the list, so walk a copy.
  const auto subviews = view.subviews();
  for (const auto& subview : subviews) subview->removeFromSuperview();
}

CGPoint frameOrigin(const UIView& view) { return view.frame().origin; }
CGSize frameSize(const UIView& view) { return view.frame().size; }
CGFloat frameX(const UIView& view) { return view.frame().origin.x; }
CGFloat frameY(const UIView& view) { return view.frame().origin.y; }
CGFloat frameWidth(const UIView& view) { return view.frame().size.width; }
CGFloat frameHeight(const UIView& view) { return view.frame().size.height; }
// Example: x 10 and width 50 give a right edge of 60.
CGFloat frameRight(const UIView& view) { return frameX(view) + frameWidth(view); }
CGFloat frameBottom(const UIView& view) { return frameY(view) + frameHeight(view); }

void setFrameOrigin(UIView& view, CGPoint origin) {
  CGRect frame = view.frame();
  frame.origin = origin;
  view.setFrame(frame);
}

void setFrameSize(UIView& view, CGSize size) {
  CGRect frame = view.frame();
  frame.size = size;
  view.setFrame(frame);
}

// Each single-part setter goes through setFrameOrigin or setFrameSize, so the other part of the
// frame is read back unchanged.
void setFrameX(UIView& view, CGFloat x) { setFrameOrigin(view, CGPointMake(x, frameY(view))); }
void setFrameY(UIView& view, CGFloat y) { setFrameOrigin(view, CGPointMake(frameX(view), y)); }
void setFrameWidth(UIView& view, CGFloat width) { setFrameSize(view, CGSizeMake(width, frameHeight(view))); }
void setFrameHeight(UIView& view, CGFloat height) { setFrameSize(view, CGSizeMake(frameWidth(view), height)); }
// Example: a right edge of 100 with a width of 30 puts x at 70.
void setFrameRight(UIView& view, CGFloat right) { setFrameX(view, right - frameWidth(view)); }
void setFrameBottom(UIView& view, CGFloat bottom) { setFrameY(view, bottom - frameHeight(view)); }

}  // namespace Convenience
