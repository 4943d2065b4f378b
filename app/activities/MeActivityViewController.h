/*
 * Declares the page's analytics name, a factory that returns a new shared instance, and the three
 * lifecycle overrides that configure the page and log its visits.
 */
#pragma once
// The "关注" page of the activities tab.

#include <memory>

#include "app/activities/BaseActivityViewController.h"

class MeActivityViewController : public BaseActivityViewController {
 public:
  static constexpr const char* kPageName = "我关注的活动";
  static std::shared_ptr<MeActivityViewController> init() { return std::make_shared<MeActivityViewController>(); }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
};
