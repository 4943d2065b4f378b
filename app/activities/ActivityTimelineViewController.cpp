#include "app/activities/ActivityTimelineViewController.h"

std::shared_ptr<ActivityTimelineViewController> ActivityTimelineViewController::init() {
  return std::make_shared<ActivityTimelineViewController>();
}
