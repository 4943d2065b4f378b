#pragma once

#include <memory>
#include <string>

#include "app/base/model/HuoDongObject.h"
#include "platform/ui/UIViewController.h"

class DetailViewController : public UIViewController {
 public:
  static std::shared_ptr<DetailViewController> initWithActivityId(const std::string& activityId);

  const std::shared_ptr<HuoDongObject>& huodong() const { return huodong_; }
  void setHuodong(std::shared_ptr<HuoDongObject> huodong) { huodong_ = std::move(huodong); }
  const std::string& activityID() const { return activityID_; }

 private:
  std::shared_ptr<HuoDongObject> huodong_;
  std::string activityID_;
};
