#pragma once
// Frame shortcuts and subview checks for views laid out by hand.

#include <memory>
#include <typeinfo>

#include "platform/ui/UIView.h"

namespace Convenience {
// YES when a direct subview is that very view.
bool containsSubView(const UIView& view, const std::shared_ptr<UIView>& subView);
// YES when a direct subview is of exactly that class (not a subclass).
bool containsSubViewOfClassType(const UIView& view, const std::type_info& type);
template <class T>
bool containsSubViewOfClassType(const UIView& view) {
  return containsSubViewOfClassType(view, typeid(T));
}
void removeAllSubViews(UIView& view);

CGPoint frameOrigin(const UIView& view);
CGSize frameSize(const UIView& view);
CGFloat frameX(const UIView& view);
CGFloat frameY(const UIView& view);
CGFloat frameWidth(const UIView& view);
CGFloat frameHeight(const UIView& view);
// x + width, y + height.
CGFloat frameRight(const UIView& view);
CGFloat frameBottom(const UIView& view);

// Each replaces one part of the frame and keeps the rest.
void setFrameOrigin(UIView& view, CGPoint origin);
void setFrameSize(UIView& view, CGSize size);
void setFrameX(UIView& view, CGFloat x);
void setFrameY(UIView& view, CGFloat y);
void setFrameWidth(UIView& view, CGFloat width);
void setFrameHeight(UIView& view, CGFloat height);
// Moves the view so that its right (bottom) edge is there; the size is kept.
void setFrameRight(UIView& view, CGFloat right);
void setFrameBottom(UIView& view, CGFloat bottom);
}  // namespace Convenience
