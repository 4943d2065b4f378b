#pragma once
// What a share-sheet entry tells the screen that showed the sheet: the type
// of the entry chosen ("accusation", "returnSquare", "copyLink",
// "deleteItem"). The forwarding entries adopt it too: their
// performActivityWithType passes the type on to their own activityDelegate,
// which they hold weakly.

#include <memory>
#include <string>

class ActivityDelegate {
 public:
  virtual ~ActivityDelegate() = default;

  virtual void performActivityWithType(const std::string& type) = 0;

  std::shared_ptr<ActivityDelegate> activityDelegate() const { return activityDelegate_.lock(); }
  void setActivityDelegate(const std::shared_ptr<ActivityDelegate>& delegate) { activityDelegate_ = delegate; }

 private:
  std::weak_ptr<ActivityDelegate> activityDelegate_;
};
