#pragma once
// One user's followed users or fans, ten a page, each row with avatar, name,
// intro and a follow toggle. The signed-in user's own two lists are kept in
// "fansList.plist" / "followList.plist" of the data folder between visits, so
// the last list shows at once while page 1 is fetched again. A page 1 that
// fails leaves the list as it was; an empty one says "加载失败，下拉刷新重试".
//
//   auto list = FollowOrFansViewController::initWithCustom_isFans_userID(true, true, userId);
//   list->setTitle("他的粉丝");
//   navigationController()->pushViewController_animated(list, true);

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/frame/views/AvatarImageViewDelegate.h"
#include "app/frame/views/FollowToggle.h"
#include "app/frame/views/ListFailureLine.h"
#include "app/frame/views/ListPaging.h"
#include "platform/ui/UITableViewDataSource.h"
#include "platform/ui/UITableViewDelegate.h"
#include "platform/ui/UIViewController.h"

class DigButton;
class UITableView;
class UserObject;

class FollowOrFansViewController : public UIViewController,
                                   public UITableViewDataSource,
                                   public UITableViewDelegate,
                                   public AvatarImageViewDelegate {
 public:
  static constexpr const char* kCellIdentifier = "fansCell";
  static constexpr CGFloat kRowHeight = 70;

  static std::shared_ptr<FollowOrFansViewController> initWithCustom_isFans_userID(bool custom, bool isFans,
                                                                                  const std::string& userID);

  bool custom() const { return custom_; }
  void setCustom(bool custom) { custom_ = custom; }
  bool isFans() const { return isFans_; }
  void setIsFans(bool isFans) { isFans_ = isFans; }
  const std::string& userID() const { return userID_; }
  void setUserID(const std::string& userID) { userID_ = userID; }
  int32_t pageLimit() const { return paging_.limit(); }
  // The pages the server says there are and the pages taken.
  int32_t totalPageNum() const { return paging_.totalPages(); }
  int32_t currentPageNum() const { return paging_.pagesTaken(); }
  std::vector<std::shared_ptr<UserObject>>& fansFollowList() { return fansFollowList_; }
  std::shared_ptr<UITableView> fanstableView();

  // The cache file of this list ("fansList.plist" or "followList.plist" in
  // the data folder) and its archive's root key.
  std::string cacheFilePath() const;
  std::string cacheRootKey() const;
  // "我的粉丝", "我的关注", "他的粉丝" or "他的关注".
  std::string analyticsPageName() const;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void prepareData();
  void setupUI();
  void setupSubview();
  void pullDown();
  void pushUp();
  void followOther(DigButton& sender);

  // AvatarImageViewDelegate: the row's avatar carries the user id as its tag.
  std::optional<NSInteger> userIDForAvatarImageVIew(AvatarImageView& view) override;
  void userWillCilckAvatarImageView(AvatarImageView&) override {}

  NSInteger tableView_numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
  std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView,
                                                                   const NSIndexPath& indexPath) override;
  std::optional<NSInteger> numberOfSectionsInTableView(UITableView&) override { return 1; }
  std::optional<CGFloat> tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override {
    return kRowHeight;
  }
  std::optional<CGFloat> tableView_heightForHeaderInSection(UITableView&, NSInteger) override { return 0.1; }
  std::optional<CGFloat> tableView_heightForFooterInSection(UITableView&, NSInteger) override { return 0.1; }
  void tableView_willDisplayCell_forRowAtIndexPath(UITableView& tableView, const std::shared_ptr<UITableViewCell>& cell,
                                                   const NSIndexPath& indexPath) override;

 private:
  std::string action() const;
  void requestPage(const ListPaging::Read& read);
  void writeCache() const;
  // The users the change names take their new state; the rows show it.
  void applyFollowing(const FollowToggle::FollowingChange& change);

  bool custom_ = false;
  bool isFans_ = false;
  std::string userID_;
  // Ten a page asked; only the newest read is taken.
  ListPaging paging_{10};
  std::vector<std::shared_ptr<UserObject>> fansFollowList_;
  std::shared_ptr<UITableView> fanstableView_;
  ListFailureLine listRead_;
};
