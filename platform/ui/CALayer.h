#pragma once
// The drawing layer behind every view, and free-standing layers added as
// sublayers. A view's layer shares its geometry, alpha (opacity), background
// and clipping (masks to bounds) with the view: one value, two names.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/foundation/UIColor.h"
#include "platform/ui/CAAnimation.h"

class UIView;

inline CATransform3D CATransform3DMakeAffineTransform(const CGAffineTransform& t) {
  CATransform3D m;
  m.m11 = t.a;
  m.m12 = t.b;
  m.m21 = t.c;
  m.m22 = t.d;
  m.m41 = t.tx;
  m.m42 = t.ty;
  return m;
}
inline CGAffineTransform CATransform3DGetAffineTransform(const CATransform3D& m) {
  return {m.m11, m.m12, m.m21, m.m22, m.m41, m.m42};
}

class CALayer : public std::enable_shared_from_this<CALayer> {
 public:
  static std::shared_ptr<CALayer> layer() { return std::make_shared<CALayer>(); }
  CALayer() = default;
  virtual ~CALayer() = default;
  CALayer(const CALayer&) = delete;
  CALayer& operator=(const CALayer&) = delete;

  // The view this layer backs, if any.
  std::shared_ptr<UIView> delegateView() const { return view_.lock(); }
  void attachToView(const std::weak_ptr<UIView>& view) { view_ = view; }

  CGRect frame() const;
  void setFrame(const CGRect& f);
  CGRect bounds() const;
  void setBounds(const CGRect& b);
  CGPoint position() const;
  void setPosition(CGPoint p);
  CGPoint anchorPoint() const { return anchorPoint_; }
  void setAnchorPoint(CGPoint p) { anchorPoint_ = p; }

  float opacity() const { return static_cast<float>(opacity_); }
  void setOpacity(float o) { setAlphaValue(o); }
  // The same value at the view's precision (alpha 0.01 must stay 0.01).
  double alphaValue() const { return opacity_; }
  void setAlphaValue(double a);
  std::optional<UIColor> backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(std::optional<UIColor> c) { backgroundColor_ = c; }
  bool masksToBounds() const { return masksToBounds_; }
  void setMasksToBounds(bool on) { masksToBounds_ = on; }
  bool isHidden() const { return hidden_; }
  void setHidden(bool on) { hidden_ = on; }

  CGFloat cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(CGFloat r) { cornerRadius_ = r; }
  CGFloat borderWidth() const { return borderWidth_; }
  void setBorderWidth(CGFloat w) { borderWidth_ = w; }
  std::optional<UIColor> borderColor() const { return borderColor_; }
  void setBorderColor(std::optional<UIColor> c) { borderColor_ = c; }
  std::optional<UIColor> shadowColor() const { return shadowColor_; }
  void setShadowColor(std::optional<UIColor> c) { shadowColor_ = c; }
  float shadowOpacity() const { return shadowOpacity_; }
  void setShadowOpacity(float o) { shadowOpacity_ = o; }
  CGSize shadowOffset() const { return shadowOffset_; }
  void setShadowOffset(CGSize s) { shadowOffset_ = s; }
  CGFloat shadowRadius() const { return shadowRadius_; }
  void setShadowRadius(CGFloat r) { shadowRadius_ = r; }
  CGFloat zPosition() const { return zPosition_; }
  void setZPosition(CGFloat z) { zPosition_ = z; }
  const CATransform3D& transform() const { return transform_; }
  void setTransform(const CATransform3D& t);

  // Free-standing sublayers (a view's subviews' layers are not listed here).
  const std::vector<std::shared_ptr<CALayer>>& sublayers() const { return sublayers_; }
  void addSublayer(const std::shared_ptr<CALayer>& layer);
  void insertSublayer_atIndex(const std::shared_ptr<CALayer>& layer, unsigned index);
  void removeFromSuperlayer();
  std::shared_ptr<CALayer> superlayer() const { return superlayer_.lock(); }

  void setNeedsDisplay();

  // Adding under a key that is in use cuts the earlier animation (finished NO).
  // An empty key gets a fresh one.
  void addAnimation_forKey(const std::shared_ptr<CAAnimation>& animation, const std::string& key);
  std::shared_ptr<CAAnimation> animationForKey(const std::string& key) const;
  // Keys in the order their animations were added.
  std::vector<std::string> animationKeys() const;
  void removeAnimationForKey(const std::string& key);
  void removeAllAnimations();
  // An animation that keeps touches off is running (or waiting for its delay).
  bool hasTouchBlockingAnimation() const;

 private:
  void animationDue(const std::string& key, const std::shared_ptr<CAAnimation>& animation);

  std::weak_ptr<UIView> view_;
  CGRect bounds_;
  CGPoint position_;
  CGPoint anchorPoint_{0.5, 0.5};
  double opacity_ = 1;
  std::optional<UIColor> backgroundColor_;
  bool masksToBounds_ = false;
  bool hidden_ = false;
  CGFloat cornerRadius_ = 0;
  CGFloat borderWidth_ = 0;
  std::optional<UIColor> borderColor_ = UIColor::blackColor();
  std::optional<UIColor> shadowColor_ = UIColor::blackColor();
  float shadowOpacity_ = 0;
  CGSize shadowOffset_{0, -3};
  CGFloat shadowRadius_ = 3;
  CGFloat zPosition_ = 0;
  CATransform3D transform_;
  std::vector<std::shared_ptr<CALayer>> sublayers_;
  std::weak_ptr<CALayer> superlayer_;
  std::vector<std::pair<std::string, std::shared_ptr<CAAnimation>>> animations_;
  unsigned long nextKey_ = 0;
};
