/*
 * Turns the shared activity list into the past-activities page, listing all activities from the
 * "oldIndex" path; style, path and title are set before the base viewDidLoad runs, and visits are
 * logged to MobClick.
 */
#include "app/activities/OldActivityViewController.h"

#include "platform/services/MobClick.h"

void OldActivityViewController::viewDidLoad() {
  setStyle(ActivityListStyleAll);
  setRequestPath("oldIndex");
  setTitle("往期");
  BaseActivityViewController::viewDidLoad();
}

void OldActivityViewController::viewWillAppear(bool animated) {
  BaseActivityViewController::viewWillAppear(animated);
  MobClick::beginLogPageView(kPageName);
}

void OldActivityViewController::viewDidDisappear(bool animated) {
  BaseActivityViewController::viewDidDisappear(animated);
  MobClick::endLogPageView(kPageName);
}
