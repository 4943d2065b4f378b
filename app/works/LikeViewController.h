#pragma once
// The likers of one work ("喜欢"), ten a page: avatar, name, intro and a
// follow toggle per row. The opener sets the group id, whether the work is
// inside an activity (which picks the server list) and the title, then
// pushes it. Pull down reloads page 1, pull up appends the next page while
// there is one. A follow taken anywhere shows on its liker's row. Replies
// that come after the screen is gone do nothing. A page 1 that fails leaves
// the list as it was; an empty one says "加载失败，下拉刷新重试".

#include <memory>
#include <string>
#include <vector>

#include "app/base/model/CommentObject.h"
#include "app/frame/views/AvatarImageViewDelegate.h"
#include "app/frame/views/FollowToggle.h"
#include "app/frame/views/ListFailureLine.h"
#include "app/frame/views/ListPaging.h"
#include "platform/foundation/Value.h"
#include "platform/ui/UITableViewDataSource.h"
#include "platform/ui/UITableViewDelegate.h"
#include "platform/ui/UIViewController.h"

class UIControl;
class UITableView;

class LikeViewController : public UIViewController,
                           public UITableViewDataSource,
                           public UITableViewDelegate,
                           public AvatarImageViewDelegate {
 public:
  static constexpr const char* kCellIdentifier = "fansCell";
  static constexpr CGFloat kRowHeight = 70;

  static std::shared_ptr<LikeViewController> init();

  const std::string& groupId() const { return groupId_; }
  void setGroupId(const std::string& groupId) { groupId_ = groupId; }
  // YES for a work inside an activity, NO for a square work.
  bool isActivitySeed() const { return activitySeed_; }
  bool activitySeed() const { return activitySeed_; }
  void setActivitySeed(bool activitySeed) { activitySeed_ = activitySeed; }

  std::vector<std::shared_ptr<CommentObject>>& likeArray() { return likeArray_; }
  // The pages taken, the pages the server says there are, the size asked.
  int likeCurrentPage() const { return paging_.pagesTaken(); }
  int likeTotalPage() const { return paging_.totalPages(); }
  int pageLimit() const { return paging_.limit(); }
  // Made on first use.
  std::shared_ptr<UITableView> tableView();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void prepareData();
  // Page 1 again, replacing the list (the pull-down header's action).
  void PullDown();
  // The next page's likers not shown yet (the load-more footer's action).
  void PushUp();
  // The follow toggle of a row, after it flipped itself (FollowToggle).
  void followOther(UIControl& sender);

  NSInteger tableView_numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
  std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView,
                                                                   const NSIndexPath& indexPath) override;
  std::optional<CGFloat> tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override {
    return kRowHeight;
  }

  std::optional<NSInteger> userIDForAvatarImageVIew(AvatarImageView& avatar) override;

 private:
  std::shared_ptr<LikeViewController> self();
  std::string analyticsPageName() const;
  void requestLikers(const ListPaging::Read& read);
  // The likers the change names take their new state; the rows show it.
  void applyFollowing(const FollowToggle::FollowingChange& change);

  std::string groupId_;
  bool activitySeed_ = false;
  std::vector<std::shared_ptr<CommentObject>> likeArray_;
  // Ten a page asked; only the newest read is taken.
  ListPaging paging_{10};
  std::shared_ptr<UITableView> tableView_;
  ListFailureLine likersRead_;
};
