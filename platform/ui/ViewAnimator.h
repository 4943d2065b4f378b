#pragma once
// The block-animation engine behind UIView's animate functions. While an
// animations block runs, property setters report their changes here; when the
// block returns, each change becomes a layer animation under the property's
// key ("position", "bounds", "opacity", "backgroundColor", "transform"), and
// the block's completion runs once all of them have stopped: finished YES at
// the end of the delay plus duration on the run loop's clock, NO as soon as
// any was cut (the view removed, or the same key animated again).

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/CAAnimation.h"

class UIView;

class ViewAnimator {
 public:
  static void animate(NSTimeInterval duration, NSTimeInterval delay, std::uint32_t options,
                      const std::function<void()>& animations, std::function<void(bool)> completion);
  static void transition(const std::shared_ptr<UIView>& view, NSTimeInterval duration, std::uint32_t options,
                         const std::function<void()>& animations, std::function<void(bool)> completion);

  static bool isRecording();
  static void record(const std::shared_ptr<UIView>& view, const std::string& key, CAValue from, CAValue to);

  static void setEnabled(bool on);
  static bool isEnabled();
  static void withoutAnimation(const std::function<void()>& actions);
};
