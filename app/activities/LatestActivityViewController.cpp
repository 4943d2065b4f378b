/*
 * Turns the shared activity list into the all-activities page on the "index" path, setting style,
 * path and title before the base viewDidLoad runs, and logs each visit to MobClick.
 */
#include "app/activities/LatestActivityViewController.h"

#include "platform/services/MobClick.h"

void LatestActivityViewController::viewDidLoad() {
  setStyle(ActivityListStyleAll);
  setRequestPath("index");
  setTitle("最新");
  BaseActivityViewController::viewDidLoad();
}

void LatestActivityViewController::viewWillAppear(bool animated) {
  BaseActivityViewController::viewWillAppear(animated);
  MobClick::beginLogPageView(kPageName);
}

void LatestActivityViewController::viewDidDisappear(bool animated) {
  BaseActivityViewController::viewDidDisappear(animated);
  MobClick::endLogPageView(kPageName);
}
