#pragma once
// The activities tab's root screen: a segmented container of the latest,
// past and followed activities, with a refresh button in the tab bar
// controller's navigation bar that refreshes the page shown.

#include <memory>

#include "platform/ui/SegmentedViewController.h"

class LatestActivityViewController;
class MeActivityViewController;
class OldActivityViewController;

class ActivityTimelineViewController : public SegmentedViewController {
 public:
  static std::shared_ptr<ActivityTimelineViewController> init();

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void refresh();

  const std::shared_ptr<LatestActivityViewController>& latestVC() const { return latestVC_; }
  void setLatestVC(std::shared_ptr<LatestActivityViewController> page) { latestVC_ = std::move(page); }
  const std::shared_ptr<OldActivityViewController>& oldVC() const { return oldVC_; }
  void setOldVC(std::shared_ptr<OldActivityViewController> page) { oldVC_ = std::move(page); }
  const std::shared_ptr<MeActivityViewController>& meVC() const { return meVC_; }
  void setMeVC(std::shared_ptr<MeActivityViewController> page) { meVC_ = std::move(page); }

 private:
  std::shared_ptr<LatestActivityViewController> latestVC_;
  std::shared_ptr<OldActivityViewController> oldVC_;
  std::shared_ptr<MeActivityViewController> meVC_;
};
