/*
 * Implements the view: geometry kept as a center plus bounds with the transform stored on the
 * layer, coordinate conversion through the root of the tree, the subview tree with its move
 * notifications, deferred layout and display, hit-testing and the first responder. Property
 * setters first report old and new values to ViewAnimator, which records them only inside an
 * animation block. Layout and display are marked dirty and left to DisplayCycle. Tree changes
 * notify the moving subtree in a fixed order: will-move callbacks before the lists change,
 * did-move callbacks after. A view built in its constructor has no shared owner yet, so children
 * briefly hold a raw back pointer that superview() later promotes.
 */
#include "platform/ui/UIView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <typeinfo>

#include "platform/foundation/Log.h"
#include "platform/ui/ConstraintSolver.h"
#include "platform/ui/DisplayCycle.h"
#include "platform/ui/TypeName.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/ViewAnimator.h"

namespace {

template <typename Fn>
void forEachInSubtree(UIView& view, const Fn& fn) {
  fn(view);
  const auto children = view.subviews();
  for (const auto& child : children) forEachInSubtree(*child, fn);
}

// Smallest axis-aligned rectangle around four points. A rotated rectangle's corners are not
// axis-aligned, so the min/max over all four is needed.
CGRect boundingBox(const CGPoint (&pts)[4]) {
  CGFloat minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
  for (const auto& p : pts) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  return CGRectMake(minX, minY, maxX - minX, maxY - minY);
}

template <typename Fn>
CGRect mapRect(const CGRect& r, const Fn& fn) {
  // Maps all four corners, not just origin and opposite corner, because a rotation or skew can
  // move any corner to the extreme.
  const CGPoint corners[4] = {fn(r.origin), fn(CGPointMake(r.origin.x + r.size.width, r.origin.y)),
                              fn(CGPointMake(r.origin.x, r.origin.y + r.size.height)),
                              fn(CGPointMake(r.origin.x + r.size.width, r.origin.y + r.size.height))};
  return boundingBox(corners);
}

// Shares a change of the superview's size between a view's flexible margins
// and size, in proportion to their current lengths.
void resizeAxis(CGFloat delta, CGFloat superOld, bool flexLead, bool flexSize, bool flexTrail, CGFloat& origin,
                CGFloat& size) {
  // No size change, or nothing flexible on this axis: the frame stays as it is.
  if (delta == 0 || !(flexLead || flexSize || flexTrail)) return;
  // The leading margin is the origin and the trailing margin is what remains of the old superview
  // length. Negative lengths are clamped to zero, so a view hanging past an edge gives that margin
  // no weight.
  const CGFloat lead = origin, trail = superOld - origin - size;
  const CGFloat parts[3] = {flexLead ? std::max<CGFloat>(lead, 0) : 0, flexSize ? std::max<CGFloat>(size, 0) : 0,
                            flexTrail ? std::max<CGFloat>(trail, 0) : 0};
  const bool flex[3] = {flexLead, flexSize, flexTrail};
  CGFloat total = parts[0] + parts[1] + parts[2];
  // When every flexible part has zero length, the change is split evenly among the flexible parts
  // instead.
  const int count = int(flexLead) + int(flexSize) + int(flexTrail);
  CGFloat share[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i)
    if (flex[i]) share[i] = total > 0 ? delta * parts[i] / total : delta / count;
  // Only the leading margin and the size are applied; the trailing margin's share is what is left
  // over. Example: super 300→360, origin 100, width 100, flexible left margin and width. The parts
  // are 100 and 100, so each gets 30: origin 130, width 130, right margin still 100.
  origin += share[0];
  size += share[1];
}

}  // namespace

std::shared_ptr<UIView> UIView::initWithFrame(const CGRect& frame) { return std::make_shared<UIView>(frame); }

// The frame is stored as bounds (origin 0,0, frame size) and a center. Example: frame
// (10,20,100,50) gives center (60,45).
UIView::UIView(const CGRect& frame) : layer_(std::make_shared<CALayer>()) {
  bounds_ = CGRectMake(0, 0, frame.size.width, frame.size.height);
  center_ = CGPointMake(frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2);
}

UIView::~UIView() {
  // Children still pointing at this view through the raw construction pointer are cleared so they
  // cannot reach a destroyed superview.
  for (auto& child : subviews_)
    if (child->superviewInConstruction_ == this) child->superviewInConstruction_ = nullptr;
}

std::shared_ptr<UIView> UIView::shared_from_this() {
  // Narrows the base class's shared_ptr to UIView. This relies on every UIView being owned through
  // a shared_ptr, which std::make_shared in initWithFrame provides.
  return std::static_pointer_cast<UIView>(UIResponder::shared_from_this());
}
std::shared_ptr<const UIView> UIView::shared_from_this() const {
  return std::static_pointer_cast<const UIView>(UIResponder::shared_from_this());
}
std::weak_ptr<UIView> UIView::weak_from_this() {
  // Locks the base weak pointer before casting; a view with no shared owner yet yields an empty
  // weak_ptr.
  return std::static_pointer_cast<UIView>(UIResponder::weak_from_this().lock());
}
std::weak_ptr<const UIView> UIView::weak_from_this() const {
  return std::static_pointer_cast<const UIView>(UIResponder::weak_from_this().lock());
}

// ---- Geometry

void UIView::recordChange(const char* key, CAValue from, CAValue to) {
  // Nothing is recorded outside an animation block. A view without a shared owner is skipped,
  // since the animator needs a shared handle to it.
  if (!ViewAnimator::isRecording()) return;
  if (auto self = weak_from_this().lock()) ViewAnimator::record(self, key, std::move(from), std::move(to));
}

CGAffineTransform UIView::transform() const { return CATransform3DGetAffineTransform(layer_->transform()); }

CGRect UIView::frame() const {
  const CGFloat w = bounds_.size.width, h = bounds_.size.height;
  const auto t = transform();
  // Without a transform the frame is just the bounds size placed around the center. Otherwise the
  // frame is the bounding box of the transformed bounds. Example: 100×50 rotated 90° around center
  // (60,45) gives a 50×100 frame at (35,-5).
  if (t == CGAffineTransformIdentity) return CGRectMake(center_.x - w / 2, center_.y - h / 2, w, h);
  return mapRect(CGRectMake(-w / 2, -h / 2, w, h), [&](CGPoint p) {
    const CGPoint q = CGPointApplyAffineTransform(p, t);
    return CGPointMake(q.x + center_.x, q.y + center_.y);
  });
}

void UIView::setFrame(const CGRect& frame) {
  const CGPoint newCenter = CGPointMake(frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2);
  // Only the size is taken from the frame; the bounds origin, for example a scroll offset, is
  // kept.
  CGRect newBounds = bounds_;
  newBounds.size = frame.size;
  // Both changes are recorded before anything is assigned, so the animator sees the old values as
  // the start.
  recordChange("position", center_, newCenter);
  recordChange("bounds", bounds_, newBounds);
  const CGSize old = bounds_.size;
  center_ = newCenter;
  bounds_ = newBounds;
  // A pure move skips the layout and autoresize pass.
  if (old != bounds_.size) sizeChanged(old);
}

void UIView::setBounds(const CGRect& bounds) {
  recordChange("bounds", bounds_, bounds);
  const CGRect old = bounds_;
  bounds_ = bounds;
  // A size change triggers the full size handling. An origin-only change shifts the content, so
  // the view only needs a layout.
  if (old.size != bounds_.size)
    sizeChanged(old.size);
  else if (old.origin != bounds_.origin)
    setNeedsLayout();
}

void UIView::setCenter(CGPoint center) {
  recordChange("position", center_, center);
  center_ = center;
}

void UIView::setTransform(const CGAffineTransform& t) {
  recordChange("transform", transform(), t);
  layer_->setTransform(CATransform3DMakeAffineTransform(t));
}

void UIView::sizeChanged(CGSize oldSize) {
  // Marks layout and calls the subclass hook before any subview is resized, as the header
  // promises.
  setNeedsLayout();
  boundsSizeDidChange();
  if (!autoresizesSubviews_) return;
  // The list is copied because a child's setFrame can reach subclass hooks that change the tree.
  const auto children = subviews_;
  for (const auto& child : children) child->autoresize(oldSize, bounds_.size);
}

void UIView::autoresize(CGSize oldSuper, CGSize newSuper) {
  const auto m = autoresizingMask_;
  if (m == UIViewAutoresizingNone) return;
  // Works on the frame, which is the transformed bounding box when a transform is set, and writes
  // it back through setFrame. Nested autoresizing therefore runs down the tree.
  CGRect f = frame();
  resizeAxis(newSuper.width - oldSuper.width, oldSuper.width, m & UIViewAutoresizingFlexibleLeftMargin,
             m & UIViewAutoresizingFlexibleWidth, m & UIViewAutoresizingFlexibleRightMargin, f.origin.x, f.size.width);
  resizeAxis(newSuper.height - oldSuper.height, oldSuper.height, m & UIViewAutoresizingFlexibleTopMargin,
             m & UIViewAutoresizingFlexibleHeight, m & UIViewAutoresizingFlexibleBottomMargin, f.origin.y,
             f.size.height);
  setFrame(f);
}

CGPoint UIView::pointToSuperview(CGPoint p) const {
  // Measures the point from the bounds' middle, the point the transform turns around. It then
  // transforms and places it at center_. For the identity transform this is p - bounds.origin -
  // size/2 + center.
  const CGFloat dx = p.x - (bounds_.origin.x + bounds_.size.width / 2);
  const CGFloat dy = p.y - (bounds_.origin.y + bounds_.size.height / 2);
  const CGPoint q = CGPointApplyAffineTransform(CGPointMake(dx, dy), transform());
  return CGPointMake(q.x + center_.x, q.y + center_.y);
}

CGPoint UIView::pointFromSuperview(CGPoint p) const {
  const auto t = transform();
  // Undoes pointToSuperview: removes the center and the transform's translation, then applies the
  // inverse of the 2×2 part. A transform that cannot be inverted (determinant 0, for example a
  // scale of zero) maps every point to the bounds origin.
  const CGFloat x = p.x - center_.x - t.tx, y = p.y - center_.y - t.ty;
  const CGFloat det = t.a * t.d - t.b * t.c;
  if (det == 0) return bounds_.origin;
  const CGFloat ix = (t.d * x - t.c * y) / det, iy = (-t.b * x + t.a * y) / det;
  return CGPointMake(ix + bounds_.origin.x + bounds_.size.width / 2, iy + bounds_.origin.y + bounds_.size.height / 2);
}

CGPoint UIView::pointToRoot(CGPoint p, const UIView** root) const {
  const UIView* v = this;
  // hold keeps each ancestor alive while the walk reads it through a raw pointer.
  std::shared_ptr<UIView> hold;
  while (auto s = v->superview()) {
    p = v->pointToSuperview(p);
    hold = s;
    v = hold.get();
  }
  // The root itself is not converted: its own coordinates are the common space shared by all views
  // of the tree.
  if (root) *root = v;
  return p;
}

CGPoint UIView::pointFromRoot(CGPoint p) const {
  std::vector<std::shared_ptr<UIView>> chain;
  // Collected from the superview up to the root, then walked back down so each level converts from
  // its parent's coordinates. Example: view V in A in root R gives chain [A,R]. R is skipped, A
  // converts from R's coordinates, then V converts from A's. With no superview, V is the root and
  // p comes back unchanged.
  for (auto s = superview(); s; s = s->superview()) chain.push_back(s);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (it == chain.rbegin()) continue;  // the root's own coordinates are the starting point
    p = (*it)->pointFromSuperview(p);
  }
  return chain.empty() ? p : pointFromSuperview(p);
}

CGPoint UIView::convertPoint_toView(CGPoint point, const std::shared_ptr<const UIView>& view) const {
  // Both conversions go through the root. Views in different trees therefore give points in
  // unrelated spaces, with no error.
  const CGPoint inRoot = pointToRoot(point, nullptr);
  return view ? view->pointFromRoot(inRoot) : inRoot;
}

CGPoint UIView::convertPoint_fromView(CGPoint point, const std::shared_ptr<const UIView>& view) const {
  return pointFromRoot(view ? view->pointToRoot(point, nullptr) : point);
}

CGRect UIView::convertRect_toView(const CGRect& rect, const std::shared_ptr<const UIView>& view) const {
  // The result is the bounding box of the mapped corners, so it can be larger than the rect when
  // the path rotates.
  return mapRect(rect, [&](CGPoint p) { return convertPoint_toView(p, view); });
}

CGRect UIView::convertRect_fromView(const CGRect& rect, const std::shared_ptr<const UIView>& view) const {
  return mapRect(rect, [&](CGPoint p) { return convertPoint_fromView(p, view); });
}

// ---- Appearance

void UIView::setAlpha(CGFloat alpha) {
  recordChange("opacity", this->alpha(), alpha);
  layer_->setAlphaValue(alpha);
}

void UIView::setHidden(bool hidden) { layer_->setHidden(hidden); }

void UIView::setBackgroundColor(std::optional<UIColor> color) {
  // Clearing the colour (nullopt) is not recorded. A first colour animates from clear.
  if (color) recordChange("backgroundColor", backgroundColor().value_or(UIColor::clearColor()), *color);
  layer_->setBackgroundColor(color);
}

UIColor UIView::tintColor() const {
  // Walks up the tree on each call rather than caching, so a change to an ancestor's tint shows up
  // at once.
  if (tintColor_) return *tintColor_;
  if (auto s = superview()) return s->tintColor();
  return UIColor::rgb255(0, 122, 255);
}

const std::shared_ptr<CALayer>& UIView::layer() {
  // The back reference is attached on first access, because the constructor has no weak handle to
  // give the layer.
  if (!layer_->delegateView()) layer_->attachToView(weak_from_this());
  return layer_;
}

// ---- Tree

std::shared_ptr<UIView> UIView::superview() const {
  // Normal case: the weak back reference. Otherwise the raw pointer left by a superview that was
  // mid-construction is tried. Once that view has a shared owner it is stored in superview_ and
  // the raw pointer dropped. const_cast allows this one-time promotion inside a const getter.
  if (auto s = superview_.lock()) return s;
  if (!superviewInConstruction_) return nullptr;
  auto s = superviewInConstruction_->weak_from_this().lock();
  if (s) {
    auto* self = const_cast<UIView*>(this);
    self->superview_ = s;
    self->superviewInConstruction_ = nullptr;
  }
  return s;
}

std::shared_ptr<UIWindow> UIView::window() const {
  const UIView* v = this;
  std::shared_ptr<UIView> hold;
  while (auto s = v->superview()) {
    hold = s;
    v = hold.get();
  }
  // Only a root that is a UIWindow counts; a detached tree answers null.
  if (auto* w = dynamic_cast<const UIWindow*>(v)) {
    if (auto self = w->weak_from_this().lock())
      return std::static_pointer_cast<UIWindow>(std::const_pointer_cast<UIView>(self));
  }
  return nullptr;
}

bool UIView::isDescendantOfView(const UIView* view) const {
  // A view counts as its own descendant; null is never an ancestor.
  if (!view) return false;
  if (view == this) return true;
  for (auto s = superview(); s; s = s->superview())
    if (s.get() == view) return true;
  return false;
}

void UIView::addSubview(const std::shared_ptr<UIView>& view) { insertSubviewAt(view, subviews_.size()); }

void UIView::insertSubview_atIndex(const std::shared_ptr<UIView>& view, NSInteger index) {
  insertSubviewAt(view, static_cast<std::size_t>(std::max<NSInteger>(index, 0)));
}

void UIView::insertSubview_aboveSubview(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& sibling) {
  auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
  // An unknown sibling is not an error: the view goes to the front (end of the list).
  if (it == subviews_.end()) return addSubview(view);
  insertSubviewAt(view, static_cast<std::size_t>(it - subviews_.begin()) + 1);
}

void UIView::insertSubview_belowSubview(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& sibling) {
  auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
  if (it == subviews_.end()) return addSubview(view);
  insertSubviewAt(view, static_cast<std::size_t>(it - subviews_.begin()));
}

void UIView::bringSubviewToFront(const std::shared_ptr<UIView>& view) {
  auto it = std::find(subviews_.begin(), subviews_.end(), view);
  if (it == subviews_.end()) return;
  subviews_.erase(it);
  // The last subview is drawn on top and tried first by hitTest.
  subviews_.push_back(view);
}

void UIView::sendSubviewToBack(const std::shared_ptr<UIView>& view) {
  auto it = std::find(subviews_.begin(), subviews_.end(), view);
  if (it == subviews_.end()) return;
  subviews_.erase(it);
  subviews_.insert(subviews_.begin(), view);
}

void UIView::insertSubviewAt(const std::shared_ptr<UIView>& view, std::size_t index) {
  // Adding null or itself is ignored.
  if (!view || view.get() == this) return;
  // Adding an ancestor would make a cycle, so it is refused.
  if (isDescendantOfView(view.get())) {
    LOG_ERROR("refusing to add a view inside its own subtree");
    return;
  }
  auto oldSuper = view->superview();
  // Re-inserting under the same superview only reorders and sends no move callbacks. The index is
  // decremented when the old slot came before it, because the erase shifted later items. Example:
  // [a,b,c] moving a to index 3: a's slot is 0, the index becomes 2, giving [b,c,a].
  if (oldSuper.get() == this) {
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    const auto pos = static_cast<std::size_t>(it - subviews_.begin());
    subviews_.erase(it);
    if (pos < index) --index;
    subviews_.insert(subviews_.begin() + static_cast<long>(std::min(index, subviews_.size())), view);
    setNeedsLayout();
    return;
  }
  auto self = weak_from_this().lock();
  const auto oldWindow = view->window();
  const auto newWindow = window();
  // Compared before any list changes, so the subtree learns of a window change while it is still
  // in the old tree.
  const bool windowChanges = oldWindow != newWindow;

  view->willMoveToSuperview(self);
  if (windowChanges) forEachInSubtree(*view, [&](UIView& v) {
      // The first responder is resigned before the move, while window() still finds the old window
      // that records it.
      if (v.isFirstResponder()) v.resignFirstResponder();
      v.willMoveToWindow(newWindow);
    });
  if (oldSuper) {
    oldSuper->willRemoveSubview(view);
    auto& list = oldSuper->subviews_;
    // Removed from the old superview before insertion, so a view is never in two subview lists.
    list.erase(std::remove(list.begin(), list.end(), view), list.end());
    oldSuper->setNeedsLayout();
  }
  subviews_.insert(subviews_.begin() + static_cast<long>(std::min(index, subviews_.size())), view);
  view->superview_ = weak_from_this();
  // If this view has no shared owner yet (still in its constructor), the raw pointer stands in
  // until superview() can promote it.
  view->superviewInConstruction_ = view->superview_.expired() ? this : nullptr;
  if (windowChanges) view->noteWindowChange(oldWindow, newWindow);
  view->didMoveToSuperview();
  didAddSubview(view);
  view->setNeedsLayout();
  setNeedsLayout();
}

void UIView::removeFromSuperview() {
  auto parent = superview();
  if (!parent) return;
  // Holds a strong reference so the view survives being erased from the parent's list, which may
  // have been its only owner.
  auto self = shared_from_this();
  const auto oldWindow = window();
  willMoveToSuperview(nullptr);
  if (oldWindow) forEachInSubtree(*this, [&](UIView& v) {
      if (v.isFirstResponder()) v.resignFirstResponder();
      v.willMoveToWindow(nullptr);
    });
  parent->willRemoveSubview(self);
  auto& list = parent->subviews_;
  list.erase(std::remove(list.begin(), list.end(), self), list.end());
  superview_.reset();
  superviewInConstruction_ = nullptr;
  // Animations are stopped across the whole removed subtree after it is detached, before the
  // window-change callbacks run.
  forEachInSubtree(*this, [](UIView& v) { v.layer_->removeAllAnimations(); });
  if (oldWindow) noteWindowChange(oldWindow, nullptr);
  didMoveToSuperview();
  parent->setNeedsLayout();
}

void UIView::noteWindowChange(const std::shared_ptr<UIWindow>&, const std::shared_ptr<UIWindow>& newWindow) {
  forEachInSubtree(*this, [&](UIView& v) {
    v.didMoveToWindow();
    // Each screen owning a view in the subtree is told whether it is now in a window.
    if (auto owner = v.owningViewController()) owner->rootViewWindowChanged(newWindow != nullptr);
  });
}

std::shared_ptr<UIView> UIView::viewWithTag(NSInteger tag) {
  // Checks this view first, then children depth first, in order. The default tag is 0, so asking
  // for 0 usually returns the receiver.
  if (tag_ == tag) return shared_from_this();
  for (const auto& child : subviews_)
    if (auto found = child->viewWithTag(tag)) return found;
  return nullptr;
}

// ---- Layout and display

void UIView::setNeedsLayout() {
  needsLayout_ = true;
  // Only marks the view and schedules a pass; nothing is laid out here, and repeated calls cost
  // one pass.
  DisplayCycle::schedule();
}

void UIView::layoutIfNeeded() { layoutSubtreeIfNeeded(); }

void UIView::layoutSubtreeIfNeeded() {
  if (needsLayout_) {
    // The flag is cleared before laying out, so a setNeedsLayout from inside layoutSubviews marks
    // the view for the next pass instead of being lost.
    needsLayout_ = false;
    runLayout();
  }
  // Parents lay out before children, so children see their final frames. The copy tolerates tree
  // changes made during layout.
  const auto children = subviews_;
  for (const auto& child : children) child->layoutSubtreeIfNeeded();
}

void UIView::runLayout() {
  auto owner = owningViewController();
  if (owner) {
    // Fixed order: the screen's content overlay update, then its will-layout hook, then constraint
    // solving, then layoutSubviews, then the did-layout hook.
    owner->updateContentOverlay();
    owner->viewWillLayoutSubviews();
  }
  ConstraintSolver::solveIfNeeded(*this);
  layoutSubviews();
  if (owner) owner->viewDidLayoutSubviews();
}

CGSize UIView::sizeThatFits(CGSize) const { return bounds_.size; }

void UIView::sizeToFit() {
  // Keeps the frame origin and takes the fitted size. The base sizeThatFits returns the current
  // size, so on a plain view this changes nothing.
  const CGSize size = sizeThatFits(bounds_.size);
  const CGRect f = frame();
  setFrame(CGRectMake(f.origin.x, f.origin.y, size.width, size.height));
}

void UIView::setNeedsDisplay() { setNeedsDisplayInRect(bounds_); }

void UIView::setNeedsDisplayInRect(const CGRect& rect) {
  if (dirtyRect_) {
    // Marks add up to their bounding union. Example: (0,0,10,10) then (20,5,10,10) gives
    // (0,0,30,15).
    const CGFloat x0 = std::min(CGRectGetMinX(*dirtyRect_), CGRectGetMinX(rect));
    const CGFloat y0 = std::min(CGRectGetMinY(*dirtyRect_), CGRectGetMinY(rect));
    const CGFloat x1 = std::max(CGRectGetMaxX(*dirtyRect_), CGRectGetMaxX(rect));
    const CGFloat y1 = std::max(CGRectGetMaxY(*dirtyRect_), CGRectGetMaxY(rect));
    dirtyRect_ = CGRectMake(x0, y0, x1 - x0, y1 - y0);
  } else {
    dirtyRect_ = rect;
  }
  needsDisplay_ = true;
  DisplayCycle::schedule();
}

void UIView::displayIfNeeded() {
  if (needsDisplay_) display();
}

void UIView::display() {
  // The flags are cleared before drawRect, so a mark made while drawing schedules another pass.
  const CGRect rect = dirtyRect_.value_or(bounds_);
  needsDisplay_ = false;
  dirtyRect_.reset();
  drawRect(rect);
}

// ---- Touch

bool UIView::takesTouches() const {
  // Alpha below 0.01 counts as invisible for touches even though the view is still drawn.
  return !isHidden() && alpha() >= 0.01 && userInteractionEnabled_ && !layer_->hasTouchBlockingAnimation();
}

bool UIView::pointInside_withEvent(CGPoint point, UIEvent*) const { return CGRectContainsPoint(bounds_, point); }

std::shared_ptr<UIView> UIView::hitTest_withEvent(CGPoint point, UIEvent* event) {
  if (!takesTouches() || !pointInside_withEvent(point, event)) return nullptr;
  const auto children = subviews_;
  // Subviews are tried from last to first so the topmost wins. Each gets the point in its own
  // coordinates. With no hit among them the view itself is the hit, since the point is inside it.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (auto hit = (*it)->hitTest_withEvent((*it)->pointFromSuperview(point), event)) return hit;
  }
  return shared_from_this();
}

std::shared_ptr<UIResponder> UIView::nextResponder() const {
  // The owning screen comes before the superview in the responder chain.
  if (auto owner = owningViewController()) return owner;
  return superview();
}

void UIView::addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer) {
  if (!recognizer) return;
  // A recogniser belongs to one view: it is taken from its old view first. Adding it again to the
  // same view does nothing.
  if (auto old = recognizer->view()) {
    if (old.get() == this) return;
    old->removeGestureRecognizer(recognizer);
  }
  recognizers_.push_back(recognizer);
  recognizer->attachToView(weak_from_this());
}

void UIView::removeGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer) {
  auto it = std::find(recognizers_.begin(), recognizers_.end(), recognizer);
  if (it == recognizers_.end()) return;
  recognizers_.erase(it);
  // An empty weak_ptr detaches the recogniser from any view.
  recognizer->attachToView({});
}

// ---- First responder

bool UIView::becomeFirstResponder() {
  if (!canBecomeFirstResponder()) return false;
  auto w = window();
  // Without a window there is nowhere to record the first responder, so this fails.
  if (!w) return false;
  auto current = w->firstResponder();
  if (current.get() == this) return true;
  // The current responder must agree to resign and then succeed in resigning; otherwise it keeps
  // the role.
  if (current && (!current->canResignFirstResponder() || !current->resignFirstResponder())) return false;
  w->setFirstResponder(shared_from_this());
  return true;
}

bool UIView::resignFirstResponder() {
  // Returns true even when this view was not the first responder.
  if (auto w = window(); w && w->firstResponder().get() == this) w->setFirstResponder(nullptr);
  return true;
}

bool UIView::isFirstResponder() const {
  auto w = window();
  return w && w->firstResponder().get() == this;
}

bool UIView::endEditing(bool force) {
  auto w = window();
  if (!w) return false;
  auto responder = std::dynamic_pointer_cast<UIView>(w->firstResponder());
  // Only a first responder inside this view's subtree, including this view itself, is resigned.
  if (!responder || !responder->isDescendantOfView(this)) return false;
  // force skips the canResignFirstResponder check but still goes through resignFirstResponder.
  if (!force && !responder->canResignFirstResponder()) return false;
  return responder->resignFirstResponder();
}

// ---- Animations

void UIView::animateWithDuration_animations(NSTimeInterval duration, const std::function<void()>& animations) {
  // The short forms pass zero delay and zero options: EaseInOut curve, no flags.
  ViewAnimator::animate(duration, 0, 0, animations, nullptr);
}

void UIView::animateWithDuration_animations_completion(NSTimeInterval duration, const std::function<void()>& animations,
                                                       std::function<void(bool)> completion) {
  ViewAnimator::animate(duration, 0, 0, animations, std::move(completion));
}

void UIView::animateWithDuration_delay_options_animations_completion(NSTimeInterval duration, NSTimeInterval delay,
                                                                     std::uint32_t options,
                                                                     const std::function<void()>& animations,
                                                                     std::function<void(bool)> completion) {
  ViewAnimator::animate(duration, delay, options, animations, std::move(completion));
}

void UIView::animateWithDuration_delay_usingSpringWithDamping_initialSpringVelocity_options_animations_completion(
    NSTimeInterval duration, NSTimeInterval delay, CGFloat, CGFloat, std::uint32_t options,
    const std::function<void()>& animations, std::function<void(bool)> completion) {
  // The damping and velocity arguments are accepted but not passed to ViewAnimator; timing comes
  // from duration, delay and options alone.
  ViewAnimator::animate(duration, delay, options, animations, std::move(completion));
}

void UIView::transitionWithView_duration_options_animations_completion(const std::shared_ptr<UIView>& view,
                                                                       NSTimeInterval duration, std::uint32_t options,
                                                                       const std::function<void()>& animations,
                                                                       std::function<void(bool)> completion) {
  ViewAnimator::transition(view, duration, options, animations, std::move(completion));
}

void UIView::setAnimationsEnabled(bool on) { ViewAnimator::setEnabled(on); }

bool UIView::areAnimationsEnabled() { return ViewAnimator::isEnabled(); }

void UIView::performWithoutAnimation(const std::function<void()>& actions) { ViewAnimator::withoutAnimation(actions); }

// ---- Screen dump

std::string UIView::dumpKind() const { return typeNameOf(typeid(*this)); }

void UIView::describeForDump(DumpLine& line) const {
  // Views that are a screen's root view add a flag with that screen's class name.
  if (auto owner = owningViewController()) line.flags.push_back("screen=" + typeNameOf(typeid(*owner)));
}

