#pragma once
// The view: geometry, appearance, an ordered tree of subviews, layout and
// display passes, hit-testing, gesture recognisers and block animations.
//
// Views live in std::shared_ptr. A view keeps its subviews; the superview, the
// window and the owning screen are weak back references. Build subviews after
// construction (in a factory, a lazy getter or layoutSubviews): a view still in
// its constructor has no shared owner yet to hand to its children.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UIColor.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/DumpLine.h"
#include "platform/ui/UIResponder.h"
#include "platform/ui/UITypes.h"

class UIWindow;
class UIViewController;
class UIGestureRecognizer;
class NSLayoutConstraint;

constexpr CGFloat UIViewNoIntrinsicMetric = -1;

class UIView : public UIResponder {
 public:
  static std::shared_ptr<UIView> initWithFrame(const CGRect& frame);
  explicit UIView(const CGRect& frame = CGRectZero);
  ~UIView() override;
  UIView(const UIView&) = delete;
  UIView& operator=(const UIView&) = delete;

  std::shared_ptr<UIView> shared_from_this();
  std::shared_ptr<const UIView> shared_from_this() const;
  std::weak_ptr<UIView> weak_from_this();
  std::weak_ptr<const UIView> weak_from_this() const;

  // ---- Geometry (frame in the superview's coordinates)
  CGRect frame() const;
  void setFrame(const CGRect& frame);
  CGRect bounds() const { return bounds_; }
  void setBounds(const CGRect& bounds);
  CGPoint center() const { return center_; }
  void setCenter(CGPoint center);
  CGAffineTransform transform() const;
  void setTransform(const CGAffineTransform& t);

  // Conversions; a null view means the window (the top of this view's tree).
  CGPoint convertPoint_toView(CGPoint point, const std::shared_ptr<const UIView>& view) const;
  CGPoint convertPoint_fromView(CGPoint point, const std::shared_ptr<const UIView>& view) const;
  CGRect convertRect_toView(const CGRect& rect, const std::shared_ptr<const UIView>& view) const;
  CGRect convertRect_fromView(const CGRect& rect, const std::shared_ptr<const UIView>& view) const;
  // One step: between this view's coordinates and its superview's.
  CGPoint pointToSuperview(CGPoint p) const;
  CGPoint pointFromSuperview(CGPoint p) const;

  // ---- Appearance
  CGFloat alpha() const { return layer_->alphaValue(); }
  void setAlpha(CGFloat alpha);
  bool isHidden() const { return layer_->isHidden(); }
  virtual void setHidden(bool hidden);
  std::optional<UIColor> backgroundColor() const { return layer_->backgroundColor(); }
  virtual void setBackgroundColor(std::optional<UIColor> color);
  bool clipsToBounds() const { return layer_->masksToBounds(); }
  void setClipsToBounds(bool on) { layer_->setMasksToBounds(on); }
  bool isOpaque() const { return opaque_; }
  void setOpaque(bool on) { opaque_ = on; }
  UIViewContentMode contentMode() const { return contentMode_; }
  void setContentMode(UIViewContentMode mode) { contentMode_ = mode; }
  // Own tint, else the nearest ancestor's, else the system blue.
  UIColor tintColor() const;
  void setTintColor(std::optional<UIColor> color) { tintColor_ = color; }
  const std::shared_ptr<CALayer>& layer();
  NSInteger tag() const { return tag_; }
  void setTag(NSInteger tag) { tag_ = tag; }
  bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
  void setUserInteractionEnabled(bool on) { userInteractionEnabled_ = on; }
  bool isMultipleTouchEnabled() const { return multipleTouchEnabled_; }
  void setMultipleTouchEnabled(bool on) { multipleTouchEnabled_ = on; }
  bool isExclusiveTouch() const { return exclusiveTouch_; }
  void setExclusiveTouch(bool on) { exclusiveTouch_ = on; }

  // ---- Tree
  std::shared_ptr<UIView> superview() const;
  const std::vector<std::shared_ptr<UIView>>& subviews() const { return subviews_; }
  std::shared_ptr<UIWindow> window() const;
  void addSubview(const std::shared_ptr<UIView>& view);
  void insertSubview_atIndex(const std::shared_ptr<UIView>& view, NSInteger index);
  void insertSubview_aboveSubview(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& sibling);
  void insertSubview_belowSubview(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& sibling);
  void bringSubviewToFront(const std::shared_ptr<UIView>& view);
  void sendSubviewToBack(const std::shared_ptr<UIView>& view);
  // Also stops every animation in the removed subtree (finished NO).
  void removeFromSuperview();
  bool isDescendantOfView(const UIView* view) const;
  // This view or the first descendant (depth first) with the tag.
  std::shared_ptr<UIView> viewWithTag(NSInteger tag);

  virtual void willMoveToSuperview(const std::shared_ptr<UIView>& /*newSuperview*/) {}
  virtual void didMoveToSuperview() {}
  virtual void willMoveToWindow(const std::shared_ptr<UIWindow>& /*newWindow*/) {}
  virtual void didMoveToWindow() {}
  virtual void didAddSubview(const std::shared_ptr<UIView>& /*subview*/) {}
  virtual void willRemoveSubview(const std::shared_ptr<UIView>& /*subview*/) {}

  // ---- Layout
  UIViewAutoresizing autoresizingMask() const { return autoresizingMask_; }
  void setAutoresizingMask(std::uint32_t mask) { autoresizingMask_ = static_cast<UIViewAutoresizing>(mask); }
  bool autoresizesSubviews() const { return autoresizesSubviews_; }
  void setAutoresizesSubviews(bool on) { autoresizesSubviews_ = on; }
  bool translatesAutoresizingMaskIntoConstraints() const { return translatesMask_; }
  void setTranslatesAutoresizingMaskIntoConstraints(bool on) { translatesMask_ = on; }
  virtual void layoutSubviews() {}
  // Marks the view; the layout pass runs on the next run-loop turn.
  void setNeedsLayout();
  bool needsLayout() const { return needsLayout_; }
  // Lays out this view and every marked view below it, now.
  void layoutIfNeeded();
  // The size that fits in `size`; a plain view answers its current size.
  virtual CGSize sizeThatFits(CGSize size) const;
  void sizeToFit();
  virtual CGSize intrinsicContentSize() const { return {UIViewNoIntrinsicMetric, UIViewNoIntrinsicMetric}; }

  // ---- Constraints: those added here are solved for this view and its
  // direct subviews at each of its layout passes (NSLayoutConstraint.h).
  void addConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint);
  void addConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints);
  void removeConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint);
  void removeConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints);
  const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints() const { return constraints_; }

  // ---- Layout files: runs once the file's objects are made and connected.
  virtual void awakeFromNib() {}

  // ---- Display
  void setNeedsDisplay();
  void setNeedsDisplayInRect(const CGRect& rect);
  bool needsDisplay() const { return needsDisplay_; }
  // Draws now when marked.
  void displayIfNeeded();
  // Draws now: drawRect with the marked rect (the bounds when none).
  void display();
  virtual void drawRect(const CGRect& /*rect*/) {}

  // ---- Touch
  // The deepest view under the point (in this view's coordinates) that takes
  // touches: visible (not hidden, alpha at least 0.01), interaction on, not
  // in a touch-blocking animation, the point inside; later subviews first.
  virtual std::shared_ptr<UIView> hitTest_withEvent(CGPoint point, UIEvent* event);
  virtual bool pointInside_withEvent(CGPoint point, UIEvent* event) const;
  // Whether this view, by its own state, may take touches.
  virtual bool takesTouches() const;
  std::shared_ptr<UIResponder> nextResponder() const override;
  void addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer);
  void removeGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer);
  const std::vector<std::shared_ptr<UIGestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

  // ---- First responder (one per window)
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  bool isFirstResponder() const override;
  // Resigns the first responder found in this view's subtree.
  bool endEditing(bool force);

  // ---- Block animations: model values change at once, the change is
  // recorded as a layer animation under the property's key and completes on
  // the run loop's clock.
  static void animateWithDuration_animations(NSTimeInterval duration, const std::function<void()>& animations);
  static void animateWithDuration_animations_completion(NSTimeInterval duration, const std::function<void()>& animations,
                                                        std::function<void(bool)> completion);
  static void animateWithDuration_delay_options_animations_completion(NSTimeInterval duration, NSTimeInterval delay,
                                                                      std::uint32_t options,
                                                                      const std::function<void()>& animations,
                                                                      std::function<void(bool)> completion);
  static void animateWithDuration_delay_usingSpringWithDamping_initialSpringVelocity_options_animations_completion(
      NSTimeInterval duration, NSTimeInterval delay, CGFloat damping, CGFloat velocity, std::uint32_t options,
      const std::function<void()>& animations, std::function<void(bool)> completion);
  static void transitionWithView_duration_options_animations_completion(const std::shared_ptr<UIView>& view,
                                                                        NSTimeInterval duration, std::uint32_t options,
                                                                        const std::function<void()>& animations,
                                                                        std::function<void(bool)> completion);
  static void setAnimationsEnabled(bool on);
  static bool areAnimationsEnabled();
  static void performWithoutAnimation(const std::function<void()>& actions);

  // ---- Screen dump
  // Kind printed for the view (its class name unless overridden).
  virtual std::string dumpKind() const;
  // Adds what the view shows; subclasses call the base first.
  virtual void describeForDump(DumpLine& line) const;
  // NO when the view shows nothing although not hidden (a single-page page
  // control); the dump then skips it.
  virtual bool showsContent() const { return true; }
  // The subviews the dump walks (views can hide their inner parts).
  virtual std::vector<std::shared_ptr<UIView>> subviewsForDump() const { return subviews_; }

  // The screen whose root view this is.
  std::shared_ptr<UIViewController> owningViewController() const { return owner_.lock(); }
  void setOwningViewController(const std::weak_ptr<UIViewController>& owner) { owner_ = owner; }

 protected:
  // The layout step of a pass: the owning screen's will/did layout around layoutSubviews.
  void runLayout();
  // The bounds' size changed (by the frame or the bounds), after the view
  // noted it needs a layout and before its subviews are resized.
  virtual void boundsSizeDidChange() {}

 private:
  void recordChange(const char* key, CAValue from, CAValue to);
  void insertSubviewAt(const std::shared_ptr<UIView>& view, std::size_t index);
  void detachSubview(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIWindow>& newWindow);
  void noteWindowChange(const std::shared_ptr<UIWindow>& oldWindow, const std::shared_ptr<UIWindow>& newWindow);
  void sizeChanged(CGSize oldSize);
  void autoresize(CGSize oldSuperSize, CGSize newSuperSize);
  void layoutSubtreeIfNeeded();
  CGPoint pointToRoot(CGPoint p, const UIView** root) const;
  CGPoint pointFromRoot(CGPoint p) const;

  CGPoint center_;
  CGRect bounds_;
  std::shared_ptr<CALayer> layer_;
  bool opaque_ = true;
  UIViewContentMode contentMode_ = UIViewContentMode::ScaleToFill;
  std::optional<UIColor> tintColor_;
  NSInteger tag_ = 0;
  bool userInteractionEnabled_ = true;
  bool multipleTouchEnabled_ = false;
  bool exclusiveTouch_ = false;

  std::vector<std::shared_ptr<UIView>> subviews_;
  std::weak_ptr<UIView> superview_;
  // Set instead of superview_ when the superview was still in its constructor.
  UIView* superviewInConstruction_ = nullptr;
  std::weak_ptr<UIViewController> owner_;
  std::vector<std::shared_ptr<UIGestureRecognizer>> recognizers_;
  std::vector<std::shared_ptr<NSLayoutConstraint>> constraints_;

  UIViewAutoresizing autoresizingMask_ = UIViewAutoresizingNone;
  bool autoresizesSubviews_ = true;
  bool translatesMask_ = true;
  bool needsLayout_ = true;
  bool needsDisplay_ = true;
  std::optional<CGRect> dirtyRect_;
};
