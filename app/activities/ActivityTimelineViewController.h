#pragma once
// The activities tab's root screen: a segmented container of the latest,
// past and followed activities. For now it holds no pages yet; the tab list
// gives it its tab item.

#include <memory>

#include "platform/ui/SegmentedViewController.h"

class ActivityTimelineViewController : public SegmentedViewController {
 public:
  static std::shared_ptr<ActivityTimelineViewController> init();
};
