#pragma once
// A touch event: the touches taking part and when it happened.

#include <memory>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/UIResponder.h"

class UIEvent {
 public:
  UIEvent(UITouchSet touches, NSTimeInterval timestamp) : touches_(std::move(touches)), timestamp_(timestamp) {}

  const UITouchSet& allTouches() const { return touches_; }
  NSTimeInterval timestamp() const { return timestamp_; }

 private:
  UITouchSet touches_;
  NSTimeInterval timestamp_;
};
