#pragma once
// The square tab's root screen: a segmented container of the hot, latest and
// following feeds. For now it holds no feeds yet; the tab list gives it its
// tab item.

#include <memory>

#include "platform/ui/SegmentedViewController.h"

class SquareTMViewController : public SegmentedViewController {
 public:
  static std::shared_ptr<SquareTMViewController> init();
};
