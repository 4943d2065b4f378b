#pragma once
// A share-sheet entry of the action row that only tells its screen it was
// chosen: performing passes the entry's type to the activity delegate (when
// there still is one) and reports to the sheet that it finished. What
// follows (the report page, going back to the square, copying the address)
// is the screen's.

#include <memory>
#include <string>
#include <vector>

#include "app/frame/views/ActivityDelegate.h"
#include "platform/ui/UIActivity.h"

class ForwardingActivity : public UIActivity, public ActivityDelegate {
 public:
  ForwardingActivity(std::string type, std::string title, std::string imageName);

  UIActivityCategory activityCategory() const override { return UIActivityCategory::Action; }
  std::string activityType() const override { return type_; }
  std::string activityTitle() const override { return title_; }
  std::shared_ptr<UIImage> activityImage() const override;
  bool canPerformWithActivityItems(const std::vector<Value>&) override { return true; }
  void prepareWithActivityItems(const std::vector<Value>&) override {}
  void performActivity() override;

  // Passes the type on to activityDelegate, if set.
  void performActivityWithType(const std::string& type) override;

 private:
  std::string type_;
  std::string title_;
  std::string imageName_;
};
