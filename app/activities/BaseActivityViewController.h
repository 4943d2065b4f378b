#pragma once
// One page of the activities tab: a vertical gallery of activity posters
// (ZZGallerySliderLayout, ZZGallerySliderCell), loaded from "SjActivity"
// page by page (15 a page), with join, publish and open actions on its tiles.
// The gallery is the only section header of a table that does not scroll;
// the table only carries the pull-to-refresh the page starts by itself.
// The three pages (LatestActivityViewController, ...) set their action,
// filter and title and are otherwise this class.

#include <memory>
#include <string>
#include <vector>

#include "app/activities/ActivityJoin.h"
#include "app/activities/GalleryTileOwner.h"
#include "app/activities/ZZGallerySliderLayoutDelegate.h"
#include "app/base/model/HuoDongObject.h"
#include "app/frame/AppDelegate.h"
#include "app/frame/views/ListPaging.h"
#include "app/frame/views/ListReadState.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/ui/UICollectionViewDataSource.h"
#include "platform/ui/UICollectionViewDelegateFlowLayout.h"
#include "platform/ui/UITableViewDataSource.h"
#include "platform/ui/UITableViewDelegate.h"
#include "platform/ui/UIViewController.h"

class UICollectionView;
class UILabel;
class UITableView;
class ZavoTitleView;
class ZZGallerySliderLayout;

enum ActivityListStyle : NSUInteger {
  ActivityListStyleAll = 1,
  ActivityListStyleFollowed = 4,
};

class BaseActivityViewController : public UIViewController,
                                   public GalleryTileOwner,
                                   public ZZGallerySliderLayoutDelegate,
                                   public UICollectionViewDataSource,
                                   public UICollectionViewDelegateFlowLayout,
                                   public UITableViewDataSource,
                                   public UITableViewDelegate {
 public:
  static constexpr NSInteger kPageLimit = kHuoDongPageLimit;
  static constexpr NSInteger kGalleryTag = 99;
  static constexpr NSInteger kTableTag = 5;
  static constexpr const char* kCellIdentifier = "CELL";
  static constexpr const char* kEmptyText = "你还没有活动，快去参加吧~";
  static constexpr const char* kEndText = "更多活动，敬请期待~";
  static constexpr const char* kJoinSucceeded = ActivityJoin::kJoinSucceeded;
  static constexpr const char* kDetailTitle = "活动详情";
  static constexpr const char* kHuoDongNotification = "GetHuoDongInfoNotification";

  BaseActivityViewController() = default;

  NSUInteger style() const { return style_; }
  void setStyle(NSUInteger style) { style_ = style; }
  const std::string& requestPath() const { return requestPath_; }
  void setRequestPath(const std::string& path) { requestPath_ = path; }
  const std::vector<std::shared_ptr<HuoDongObject>>& dataArray() const { return dataArray_; }
  // The pages taken, the size asked and the pages the server says there are.
  NSInteger CurrentPage() const { return paging_.pagesTaken(); }
  NSInteger pageLimit() const { return paging_.limit(); }
  NSInteger TotalPage() const { return paging_.totalPages(); }

  std::shared_ptr<UITableView> tableView();
  const std::shared_ptr<UICollectionView>& galleryCollectionView() const { return galleryCollectionView_; }
  const std::shared_ptr<ZZGallerySliderLayout>& layout() const { return layout_; }
  // Each made on first need and kept.
  std::shared_ptr<UILabel> emptyLab();
  std::shared_ptr<UILabel> LAB();
  std::shared_ptr<ZavoTitleView> titleView();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  // Answers yes for the two landscape orientations only (3 and 4).
  bool shouldAutorotateToInterfaceOrientation(NSInteger orientation) const;

  void prepareData();
  void refresh();
  void getHuodongArray(const NSNotification& note);
  void PullDown();
  void pushUp();
  void initCollectionView();

  void joinedGame(UIButton& sender) override;
  void publishingImage(UIButton& sender) override;
  void push(UIButton& sender) override;
  std::optional<NSInteger> userIDForAvatarImageVIew(AvatarImageView& avatar) override;
  void userWillCilckAvatarImageView(AvatarImageView&) override {}
  std::shared_ptr<UIViewController> currentViewController() { return shared_from_this(); }

  std::optional<NSInteger> numberOfSectionsInTableView(UITableView&) override { return 1; }
  NSInteger tableView_numberOfRowsInSection(UITableView&, NSInteger) override { return 0; }
  std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView,
                                                                   const NSIndexPath& indexPath) override;
  std::shared_ptr<UIView> tableView_viewForHeaderInSection(UITableView&, NSInteger) override;
  std::optional<CGFloat> tableView_heightForHeaderInSection(UITableView&, NSInteger) override;
  std::optional<CGFloat> tableView_heightForFooterInSection(UITableView&, NSInteger) override { return 0.1; }

  NSInteger collectionView_numberOfItemsInSection(UICollectionView&, NSInteger) override;
  std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                              const NSIndexPath& path) override;
  std::optional<CGSize> collectionView_layout_sizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&,
                                                                     const NSIndexPath& path) override;
  void collectionView_didSelectItemAtIndexPath(UICollectionView&, const NSIndexPath& path) override;
  void scrollViewDidScroll(UIScrollView& scrollView) override;

 private:
  std::weak_ptr<BaseActivityViewController> weakSelf();
  void setRefreshButtonEnabled(bool enabled);
  void requestPage(const ListPaging::Read& read);
  void reloadAll();
  // The empty list's label: the empty text once the server said so, the
  // failure line after a failed first page, nothing while tiles show.
  void showEmptyState();
  void openActivity(const std::shared_ptr<HuoDongObject>& activity, bool hidesBottomBar);
  std::shared_ptr<HuoDongObject> activityAt(NSInteger listIndex) const;
  // A work was published into the activity `activityId` ("" for the square):
  // when it is listed here, its state is read again (ActivityChange).
  void publishedInto(const std::string& activityId);

  NSUInteger style_ = ActivityListStyleAll;
  std::string requestPath_;
  std::vector<std::shared_ptr<HuoDongObject>> dataArray_;
  bool hasList_ = false;
  ListReadState listRead_;
  // 15 a page asked; one page at a time, and only the newest read is taken
  // (a pull-down drops the answer of a next page asked before it).
  ListPaging paging_{kPageLimit};
  std::shared_ptr<UITableView> tableView_;
  std::shared_ptr<UICollectionView> galleryCollectionView_;
  std::shared_ptr<ZZGallerySliderLayout> layout_;
  std::shared_ptr<UILabel> emptyLab_;
  std::shared_ptr<UILabel> LAB_;
  std::shared_ptr<ZavoTitleView> titleView_;
};
