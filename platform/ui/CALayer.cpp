/*
 * Manages a layer's geometry, its sublayer list and its keyed animations. Each geometry accessor
 * forwards to the backing view while it lives, and otherwise uses the layer's own bounds, position
 * and anchor point. Animations sit in an ordered list of key/animation pairs. Adding one starts it
 * on the run-loop clock; when it is due, the callback goes through animationDue, or stops the
 * animation directly if the layer is gone.
 */
#include "platform/ui/CALayer.h"

#include <algorithm>

#include "platform/ui/UIView.h"

CGRect CALayer::frame() const {
  if (auto v = delegateView()) return v->frame();
  // The origin is the position minus anchor times size: position (50,50), size 100x40 and anchor
  // (0.5,0.5) give origin (0,30).
  return CGRectMake(position_.x - bounds_.size.width * anchorPoint_.x, position_.y - bounds_.size.height * anchorPoint_.y,
                    bounds_.size.width, bounds_.size.height);
}

void CALayer::setFrame(const CGRect& f) {
  if (auto v = delegateView()) return v->setFrame(f);
  bounds_.size = f.size;
  position_ = CGPointMake(f.origin.x + f.size.width * anchorPoint_.x, f.origin.y + f.size.height * anchorPoint_.y);
}

CGRect CALayer::bounds() const {
  if (auto v = delegateView()) return v->bounds();
  return bounds_;
}

void CALayer::setBounds(const CGRect& b) {
  if (auto v = delegateView()) return v->setBounds(b);
  bounds_ = b;
}

CGPoint CALayer::position() const {
  if (auto v = delegateView()) return v->center();
  return position_;
}

void CALayer::setPosition(CGPoint p) {
  if (auto v = delegateView()) return v->setCenter(p);
  position_ = p;
}

void CALayer::setAlphaValue(double a) { opacity_ = std::clamp(a, 0.0, 1.0); }

void CALayer::setTransform(const CATransform3D& t) { transform_ = t; }

void CALayer::addSublayer(const std::shared_ptr<CALayer>& layer) {
  insertSublayer_atIndex(layer, static_cast<unsigned>(sublayers_.size()));
}

void CALayer::insertSublayer_atIndex(const std::shared_ptr<CALayer>& layer, unsigned index) {
  // A null layer or the layer itself is ignored. Detaching first means re-adding a layer that is
  // already here moves it rather than listing it twice. The index is clamped to the end of the
  // list.
  if (!layer || layer.get() == this) return;
  layer->removeFromSuperlayer();
  index = std::min<unsigned>(index, static_cast<unsigned>(sublayers_.size()));
  sublayers_.insert(sublayers_.begin() + index, layer);
  layer->superlayer_ = weak_from_this();
}

void CALayer::removeFromSuperlayer() {
  auto parent = superlayer();
  // Cleared even when the parent is already gone, so superlayer() returns null afterwards.
  superlayer_.reset();
  if (!parent) return;
  auto& list = parent->sublayers_;
  list.erase(std::remove_if(list.begin(), list.end(), [this](const auto& l) { return l.get() == this; }), list.end());
}

void CALayer::setNeedsDisplay() {
  if (auto v = delegateView()) v->setNeedsDisplay();
}

void CALayer::addAnimation_forKey(const std::shared_ptr<CAAnimation>& animation, const std::string& key) {
  if (!animation) return;
  // An empty key becomes animation-0, animation-1, and so on, counted per layer. A key already in
  // use first cuts the earlier animation, which stops with finished false.
  const std::string name = key.empty() ? "animation-" + std::to_string(nextKey_++) : key;
  removeAnimationForKey(name);
  animations_.emplace_back(name, animation);
  std::weak_ptr<CALayer> weakSelf = weak_from_this();
  std::weak_ptr<CAAnimation> weakAnimation = animation;
  // The callback holds only weak references, so it keeps neither the layer nor the animation
  // alive. The animation's own timer keeps the animation alive until it is due.
  animation->start(Clock::now(), [weakSelf, weakAnimation, name] {
    auto a = weakAnimation.lock();
    if (!a) return;
    if (auto self = weakSelf.lock()) return self->animationDue(name, a);
    a->stop(true);
  });
}

void CALayer::animationDue(const std::string& key, const std::shared_ptr<CAAnimation>& animation) {
  // Only this exact pair is erased, because by now the key may name a newer animation. Animations
  // that are not removed on completion stay listed after they stop.
  if (animation->isRemovedOnCompletion()) {
    auto it = std::find_if(animations_.begin(), animations_.end(),
                           [&](const auto& e) { return e.first == key && e.second == animation; });
    if (it != animations_.end()) animations_.erase(it);
  }
  animation->stop(true);
}

std::shared_ptr<CAAnimation> CALayer::animationForKey(const std::string& key) const {
  for (const auto& [k, a] : animations_)
    if (k == key) return a;
  return nullptr;
}

std::vector<std::string> CALayer::animationKeys() const {
  std::vector<std::string> keys;
  for (const auto& e : animations_) keys.push_back(e.first);
  return keys;
}

void CALayer::removeAnimationForKey(const std::string& key) {
  auto it = std::find_if(animations_.begin(), animations_.end(), [&](const auto& e) { return e.first == key; });
  if (it == animations_.end()) return;
  auto animation = it->second;
  animations_.erase(it);
  animation->stop(false);
}

void CALayer::removeAllAnimations() {
  // The list is moved out first, so stop handlers that add or remove animations on this layer see
  // an empty list instead of the one being walked.
  auto taken = std::move(animations_);
  animations_.clear();
  for (auto& e : taken) e.second->stop(false);
}

bool CALayer::hasTouchBlockingAnimation() const {
  // Animations that stopped but are still listed (not removed on completion) no longer block
  // touches.
  return std::any_of(animations_.begin(), animations_.end(),
                     [](const auto& e) { return e.second->blocksTouches() && !e.second->isStopped(); });
}
