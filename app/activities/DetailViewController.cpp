#include "app/activities/DetailViewController.h"

std::shared_ptr<DetailViewController> DetailViewController::initWithActivityId(const std::string& activityId) {
  auto controller = std::make_shared<DetailViewController>();
  auto huodong = HuoDongObject::init();
  huodong->activity_id = activityId;
  controller->huodong_ = std::move(huodong);
  controller->activityID_ = activityId;
  return controller;
}
