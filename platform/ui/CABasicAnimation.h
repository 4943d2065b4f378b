/*
 * Stores the start and end values of a key-path animation. Both start as std::monostate, the empty
 * CAValue, until set. animationWithKeyPath builds it with make_shared, which start's
 * shared_from_this needs.
 */
#pragma once
// A property animation from one value to another.

#include "platform/ui/CAPropertyAnimation.h"

class CABasicAnimation : public CAPropertyAnimation {
 public:
  static std::shared_ptr<CABasicAnimation> animationWithKeyPath(const std::string& path) {
    auto a = std::make_shared<CABasicAnimation>();
    a->setKeyPath(path);
    return a;
  }

  const CAValue& fromValue() const { return from_; }
  void setFromValue(CAValue v) { from_ = std::move(v); }
  const CAValue& toValue() const { return to_; }
  void setToValue(CAValue v) { to_ = std::move(v); }

 private:
  CAValue from_;
  CAValue to_;
};
