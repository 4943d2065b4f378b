#pragma once
// The users page ("Zavofan"): discovered users ("发现Zavofan") and official
// recommendations ("官方推荐") under a segmented control, each user an avatar
// row with a follow button and a row of up to three covers that open the
// work. The header's search button opens user and tag search; the right bar
// button opens find friends once the phone-binding state is known. The
// header stays with an empty list; a page 1 that fails leaves the list as it
// was, and an empty one says "加载失败，下拉刷新重试" under the header.

#include <memory>
#include <optional>
#include <vector>

#include "app/base/model/ZavoFanObject.h"
#include "app/frame/views/AvatarImageViewDelegate.h"
#include "app/frame/views/FollowToggle.h"
#include "app/frame/views/ListFailureLine.h"
#include "app/frame/views/ListPaging.h"
#include "platform/ui/UICollectionViewDataSource.h"
#include "platform/ui/UICollectionViewDelegateFlowLayout.h"
#include "platform/ui/UITableViewDataSource.h"
#include "platform/ui/UITableViewDelegate.h"
#include "platform/ui/UIViewController.h"

class DashHeaderView;
class UIButton;
class UIControl;
class UITableView;

class ZavoFanViewController : public UIViewController,
                              public UITableViewDataSource,
                              public UITableViewDelegate,
                              public UICollectionViewDataSource,
                              public UICollectionViewDelegateFlowLayout,
                              public AvatarImageViewDelegate {
 public:
  static constexpr int kPageLimit = 10;

  static std::shared_ptr<ZavoFanViewController> init();
  ZavoFanViewController();
  ~ZavoFanViewController() override;

  // Lists handed in by the opener before the push.
  std::vector<std::shared_ptr<ZavoFanObject>>& zavofanArray() { return zavofanArray_; }
  std::vector<std::shared_ptr<ZavoFanObject>>& addBookArray() { return addBookArray_; }

  const std::vector<std::shared_ptr<ZavoFanObject>>& groupListArray() const { return groupListArray_; }
  bool isOfficail() const { return isOfficail_; }
  // Each list's pages taken and the pages the server says it has.
  int findZavofanCurrentPage() const { return discoverPaging_.pagesTaken(); }
  int findZavofantotalPage() const { return discoverPaging_.totalPages(); }
  int officailCurrentPage() const { return officialPaging_.pagesTaken(); }
  int isOfficailtotalPage() const { return officialPaging_.totalPages(); }
  int pageLimit() const { return discoverPaging_.limit(); }
  bool isLoaded() const { return isLoaded_; }

  const std::shared_ptr<UITableView>& tableView();
  const std::shared_ptr<DashHeaderView>& header();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void setNavBarButton();
  void prepareData();
  void PullDown();
  void PushUp();
  void clickSegment(UIControl& sender);
  void push(UIControl& sender);
  void findFriends(UIControl& sender);
  void follow(UIControl& sender);

  // One section per user: the avatar row, then the cover row.
  std::optional<NSInteger> numberOfSectionsInTableView(UITableView& tableView) override;
  NSInteger tableView_numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
  std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView,
                                                                   const NSIndexPath& indexPath) override;
  std::optional<CGFloat> tableView_heightForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
  std::optional<CGFloat> tableView_heightForHeaderInSection(UITableView& tableView, NSInteger section) override;
  std::optional<CGFloat> tableView_heightForFooterInSection(UITableView& tableView, NSInteger section) override;
  std::shared_ptr<UIView> tableView_viewForHeaderInSection(UITableView& tableView, NSInteger section) override;

  // The covers of the user at the collection view's tag, at most three.
  NSInteger collectionView_numberOfItemsInSection(UICollectionView& collectionView, NSInteger section) override;
  std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                              const NSIndexPath& indexPath) override;
  std::optional<CGSize> collectionView_layout_sizeForItemAtIndexPath(UICollectionView& collectionView,
                                                                     UICollectionViewLayout& layout,
                                                                     const NSIndexPath& indexPath) override;
  void collectionView_didSelectItemAtIndexPath(UICollectionView& collectionView,
                                               const NSIndexPath& indexPath) override;

  std::optional<NSInteger> userIDForAvatarImageVIew(AvatarImageView& avatar) override;
  void userWillCilckAvatarImageView(AvatarImageView&) override {}

 private:
  std::weak_ptr<ZavoFanViewController> weakSelf();
  std::shared_ptr<ZavoFanObject> userAt(NSInteger index) const;
  ListPaging& pagingOf(bool official) { return official ? officialPaging_ : discoverPaging_; }
  void requestPage(bool official, const ListPaging::Read& read);
  void pushScreen(const std::shared_ptr<UIViewController>& screen);
  // The users the change names take their new state; a followed user's button goes.
  void applyFollowing(const FollowToggle::FollowingChange& change);

  std::vector<std::shared_ptr<ZavoFanObject>> zavofanArray_;
  std::vector<std::shared_ptr<ZavoFanObject>> addBookArray_;
  std::vector<std::shared_ptr<ZavoFanObject>> groupListArray_;
  bool groupListMade_ = false;
  bool isOfficail_ = false;
  // Each list's reads, ten a page asked; the list shown is the mode's, and
  // only the newest read of the mode shown is taken.
  ListPaging discoverPaging_{kPageLimit};
  ListPaging officialPaging_{kPageLimit};
  bool isLoaded_ = false;
  std::shared_ptr<UITableView> tableView_;
  std::shared_ptr<DashHeaderView> header_;
  ListFailureLine usersRead_;
};
