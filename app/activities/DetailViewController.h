#pragma once
// An activity's detail page. For now it only keeps the activity record its
// opener hands it (an empty one with the id until setHuodong replaces it).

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
