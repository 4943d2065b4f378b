/*
 * Stores the values a key-path animation passes through, the key times that go with them, and a
 * calculation mode that starts as "linear". The setters store each list exactly as given.
 */
#pragma once
// A property animation through a list of values at given key times.

#include <vector>

#include "platform/ui/CAPropertyAnimation.h"

class CAKeyframeAnimation : public CAPropertyAnimation {
 public:
  // Built with make_shared so the base class's start can call shared_from_this.
  static std::shared_ptr<CAKeyframeAnimation> animationWithKeyPath(const std::string& path) {
    auto a = std::make_shared<CAKeyframeAnimation>();
    a->setKeyPath(path);
    return a;
  }

  const std::vector<CAValue>& values() const { return values_; }
  void setValues(std::vector<CAValue> v) { values_ = std::move(v); }
  const std::vector<double>& keyTimes() const { return keyTimes_; }
  void setKeyTimes(std::vector<double> t) { keyTimes_ = std::move(t); }
  // "linear", "discrete", "paced", "cubic"
  const std::string& calculationMode() const { return calculationMode_; }
  void setCalculationMode(std::string mode) { calculationMode_ = std::move(mode); }

 private:
  std::vector<CAValue> values_;
  std::vector<double> keyTimes_;
  std::string calculationMode_ = "linear";
};
