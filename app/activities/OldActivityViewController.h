/*
 * Declares the page's analytics name, a factory that returns a new shared instance, and the three
 * lifecycle overrides that configure the page and log its visits.
 */
#pragma once
// The "往期" page of the activities tab.

#include <memory>

#include "app/activities/BaseActivityViewController.h"

class OldActivityViewController : public BaseActivityViewController {
 public:
  static constexpr const char* kPageName = "往期活动";
  static std::shared_ptr<OldActivityViewController> init() { return std::make_shared<OldActivityViewController>(); }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
};
