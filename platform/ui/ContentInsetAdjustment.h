#pragma once
// What the bars over a screen added to its content scroll view's content and
// indicator insets. Only the difference to what was added before is applied,
// so insets the app set itself stay on top of it. A scroll view resting at
// its top keeps resting at its (new) top; one scrolled elsewhere keeps its
// offset. When the screen's content scroll view changes, the old one loses
// what was added to it.

#include <memory>

#include "platform/foundation/Geometry.h"

class UIScrollView;

class ContentInsetAdjustment {
 public:
  void apply(const std::shared_ptr<UIScrollView>& target, UIEdgeInsets insets);
  UIEdgeInsets applied() const { return applied_; }

 private:
  std::weak_ptr<UIScrollView> target_;
  UIEdgeInsets applied_;
};
