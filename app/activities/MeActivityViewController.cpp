/*
 * Turns the shared activity list into the followed-activities page on the "index" path, setting
 * style, path and title before the base viewDidLoad runs, and logs each visit to MobClick.
 */
#include "app/activities/MeActivityViewController.h"

#include "platform/services/MobClick.h"

void MeActivityViewController::viewDidLoad() {
  setStyle(ActivityListStyleFollowed);
  setRequestPath("index");
  setTitle("关注");
  BaseActivityViewController::viewDidLoad();
}

void MeActivityViewController::viewWillAppear(bool animated) {
  BaseActivityViewController::viewWillAppear(animated);
  MobClick::beginLogPageView(kPageName);
}

void MeActivityViewController::viewDidDisappear(bool animated) {
  BaseActivityViewController::viewDidDisappear(animated);
  MobClick::endLogPageView(kPageName);
}
