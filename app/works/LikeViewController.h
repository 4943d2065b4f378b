#pragma once
// The likers of one work. The opener sets the group id, whether the work is
// inside an activity, and the title. For now the screen only loads the
// first page of likers (10 a page) when its view loads and keeps them; a
// reply that comes after the screen is gone does nothing.

#include <memory>
#include <string>
#include <vector>

#include "app/base/model/CommentObject.h"
#include "platform/ui/UIViewController.h"

class LikeViewController : public UIViewController {
 public:
  static constexpr int kPageSize = 10;

  static std::shared_ptr<LikeViewController> init();

  const std::string& groupId() const { return groupId_; }
  void setGroupId(const std::string& groupId) { groupId_ = groupId; }
  // YES for a work inside an activity, NO for a square work.
  bool activitySeed() const { return activitySeed_; }
  void setActivitySeed(bool activitySeed) { activitySeed_ = activitySeed; }

  const std::vector<std::shared_ptr<CommentObject>>& likeArray() const { return likeArray_; }
  int totalPage() const { return totalPage_; }
  // Whether a page is being fetched.
  bool isLoading() const { return loading_; }

  void viewDidLoad() override;

 private:
  void loadPage(int page);

  std::string groupId_;
  bool activitySeed_ = false;
  std::vector<std::shared_ptr<CommentObject>> likeArray_;
  int totalPage_ = 1;
  bool loading_ = false;
};
