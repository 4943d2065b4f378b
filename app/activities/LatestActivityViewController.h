/*
 * Declares the page's analytics name, a factory that returns a new shared instance, and the three
 * lifecycle overrides that configure the page and log its visits.
 */
#pragma once
// The "最新" page of the activities tab.

#include <memory>

#include "app/activities/BaseActivityViewController.h"

class LatestActivityViewController : public BaseActivityViewController {
 public:
  static constexpr const char* kPageName = "活动";
  static std::shared_ptr<LatestActivityViewController> init() { return std::make_shared<LatestActivityViewController>(); }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
};
