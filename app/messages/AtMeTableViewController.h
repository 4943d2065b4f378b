#pragma once
// The older list of the signed-in user's mentions, titled "@我的", twenty a
// page asked (ListPaging: a next page adds the mentions not shown yet, and
// only the newest read's answer is taken), straight from
// SjUserCenter/at_me_list with the entries kept as the server sent them. Each mention is one section: who mentioned the user
// (avatar, nickname, time), the text, and the mentioned work's photos as a
// grid (one photo full width, else thirds, at most nine) whose photos open
// the full-screen browser. A tap on a row opens the work's detail page. A
// first page that fails says so ("加载失败，下拉刷新重试") while the list is empty.
// Nothing in the app opens it; any screen may push it.

#include <memory>
#include <string>
#include <vector>

#include "app/base/server/ServerOperation.h"
#include "app/frame/views/AvatarImageViewDelegate.h"
#include "app/frame/views/BrowserDelegate.h"
#include "app/frame/views/ListFailureLine.h"
#include "app/frame/views/ListPaging.h"
#include "platform/foundation/Value.h"
#include "platform/ui/UICollectionViewDataSource.h"
#include "platform/ui/UICollectionViewDelegateFlowLayout.h"
#include "platform/ui/UITableViewController.h"

class UITableViewCellWithCollectionView;

class AtMeTableViewController : public UITableViewController,
                                public UICollectionViewDataSource,
                                public UICollectionViewDelegateFlowLayout,
                                public AvatarImageViewDelegate,
                                public BrowserDelegate {
 public:
  static constexpr int kPageLimit = 20;
  static constexpr std::size_t kMostPhotos = 9;
  static constexpr const char* kAvatarCellIdentifier = "avatarCell";
  static constexpr const char* kImageCellIdentifier = "imageCell";
  static constexpr const char* kContentCellIdentifier = "contentCell";
  static constexpr const char* kAvatarPlaceholder = "avatarPlaceholder.jpg";
  enum Row : NSInteger { AvatarRow = 0, ContentRow = 1, ImageRow = 2 };

  static std::shared_ptr<AtMeTableViewController> init();
  AtMeTableViewController() : UITableViewController(UITableViewStyle::Plain) {}

  const std::vector<Value>& atMeList() const { return atMeList_; }
  int pageLimit() const { return paging_.limit(); }
  // The pages taken and the pages the server says there are.
  int currentPage() const { return paging_.pagesTaken(); }
  int totalPage() const { return paging_.totalPages(); }

  void prepareData();
  void setupTableView();
  void PullDown();
  void PushUp();
  // The height of entry `index`'s photo row.
  CGFloat cellHeightForIndex(std::size_t index);

  void viewDidLoad() override;

  std::optional<NSInteger> numberOfSectionsInTableView(UITableView& tableView) override;
  NSInteger tableView_numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
  std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView,
                                                                   const NSIndexPath& indexPath) override;
  std::optional<CGFloat> tableView_heightForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
  std::optional<CGFloat> tableView_heightForHeaderInSection(UITableView& tableView, NSInteger section) override;
  std::optional<CGFloat> tableView_heightForFooterInSection(UITableView& tableView, NSInteger section) override;
  void tableView_willDisplayCell_forRowAtIndexPath(UITableView& tableView, const std::shared_ptr<UITableViewCell>& cell,
                                                   const NSIndexPath& indexPath) override;
  void tableView_didHighlightRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void tableView_didUnhighlightRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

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

  std::vector<std::string> photoURLArrayForBrowser(BrowserView& browser) override;
  std::vector<std::shared_ptr<UIImage>> placeholderImageForBrowser(BrowserView& browser) override;

 private:
  std::weak_ptr<AtMeTableViewController> weakSelf();
  void requestPage(const ListPaging::Read& read);
  const Value* entryAt(NSInteger index) const;
  // The entry's photo paths, in order.
  std::vector<std::string> photoPaths(NSInteger index) const;
  void setSectionHighlighted(UITableView& tableView, NSInteger section, bool highlighted);
  // Puts the photo grid of a photo row at the row's top.
  static void placePhotosAtTop(UITableViewCellWithCollectionView& cell);

  std::vector<Value> atMeList_;
  ListPaging paging_{kPageLimit};
  ListFailureLine mentionsRead_;
};
