#pragma once
// The page of one #tag#: a header with the tag, its two counts and two tabs,
// then either the works with the tag as a grid of square thumbnails or the
// people who used it as user rows with a follow button. Both lists load
// together on pull-down, 18 a page; pull-up pages the tab on show. A work
// deleted anywhere (DELETESUCCEED) leaves the grid and the works count, and
// the people are read again (its author may have no other work with the tag).
//
//   auto page = TagViewController::init();
//   page->setKeyWord("街拍");                 // without the enclosing "#"
//   navigation->pushViewController_animated(page, true);

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/base/model/TagSingleObejct.h"
#include "app/base/model/UserObject.h"
#include "app/base/server/ServerCallbacks.h"
#include "app/frame/views/AvatarImageViewDelegate.h"
#include "app/frame/views/FollowToggle.h"
#include "app/frame/views/ListPaging.h"
#include "app/frame/views/ListReadState.h"
#include "platform/ui/UICollectionViewDataSource.h"
#include "platform/ui/UICollectionViewDelegateFlowLayout.h"
#include "platform/ui/UITableViewDataSource.h"
#include "platform/ui/UITableViewDelegate.h"
#include "platform/ui/UIViewController.h"

class TagHeaderView;
class UIControl;
class UITableView;

class TagViewController : public UIViewController,
                          public UITableViewDataSource,
                          public UITableViewDelegate,
                          public UICollectionViewDataSource,
                          public UICollectionViewDelegateFlowLayout,
                          public AvatarImageViewDelegate {
 public:
  static constexpr NSInteger kPageLimit = 18;
  static constexpr const char* kDefaultKeyWord = "Zavo";
  static constexpr const char* kHeaderIdentifier = "header";
  static constexpr const char* kPlainCellIdentifier = "tableViewCell";
  static constexpr const char* kFansCellIdentifier = "fansCell";
  static constexpr const char* kSelfCellIdentifier = "selfTableViewCell";
  static constexpr const char* kNoWorksText = "还没有任何作品";
  static constexpr const char* kNoPeopleText = "还没有任何人参与";
  static constexpr const char* kSquareWorkTable = "SquGroupPic";

  static std::shared_ptr<TagViewController> init() { return std::make_shared<TagViewController>(); }
  TagViewController() = default;

  // The tag without its enclosing "#", and without the blanks at its ends:
  // what the page shows and searches.
  const std::string& keyWord() const { return keyWord_; }
  void setKeyWord(const std::string& keyWord);
  NSInteger status() const { return status_; }
  const std::vector<std::shared_ptr<TagSingleObejct>>& groupListArray() const { return groupListArray_; }
  const std::vector<std::shared_ptr<UserObject>>& fansArray() const { return fansArray_; }
  NSInteger pageLimit() const { return worksPaging_.limit(); }
  // Each tab's pages taken and the pages the server says it has.
  NSInteger imageCurrentPage() const { return worksPaging_.pagesTaken(); }
  NSInteger imageTotalPage() const { return worksPaging_.totalPages(); }
  NSInteger fansCurrentPage() const { return peoplePaging_.pagesTaken(); }
  NSInteger fansTotalPage() const { return peoplePaging_.totalPages(); }
  // The totals as the server sent them.
  const std::string& imageTotalCount() const { return imageTotalCount_; }
  const std::string& fansTotalCount() const { return fansTotalCount_; }
  // The header last configured.
  std::shared_ptr<TagHeaderView> header() const { return header_; }
  std::shared_ptr<UITableView> tableView();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void prepareData();
  void PullDown();
  void PushUp();
  void selectImage();
  void selectFans();
  // The follow button of a people row (its tag is the row).
  void follow(UIControl& sender);
  void openWorkDetailByGroupID(const TagSingleObejct& work);

  // ---- Table
  NSInteger tableView_numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
  std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView,
                                                                   const NSIndexPath& indexPath) override;
  std::optional<CGFloat> tableView_heightForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
  std::optional<CGFloat> tableView_heightForHeaderInSection(UITableView& tableView, NSInteger section) override;
  std::optional<CGFloat> tableView_heightForFooterInSection(UITableView& tableView, NSInteger section) override;
  std::shared_ptr<UIView> tableView_viewForHeaderInSection(UITableView& tableView, NSInteger section) override;
  void tableView_willDisplayCell_forRowAtIndexPath(UITableView& tableView, const std::shared_ptr<UITableViewCell>& cell,
                                                   const NSIndexPath& indexPath) override;

  // ---- Works grid
  NSInteger collectionView_numberOfItemsInSection(UICollectionView& collectionView, NSInteger section) override;
  std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                              const NSIndexPath& indexPath) override;
  std::optional<CGSize> collectionView_layout_sizeForItemAtIndexPath(UICollectionView& collectionView,
                                                                     UICollectionViewLayout& layout,
                                                                     const NSIndexPath& indexPath) override;
  void collectionView_didSelectItemAtIndexPath(UICollectionView& collectionView,
                                               const NSIndexPath& indexPath) override;

  // ---- Avatars
  std::optional<NSInteger> userIDForAvatarImageVIew(AvatarImageView& avatar) override;
  void userWillCilckAvatarImageView(AvatarImageView&) override {}

 private:
  std::weak_ptr<TagViewController> weakSelf();
  Value searchParameters(const ListPaging& paging, const ListPaging::Read& read, const char* isUser) const;
  // Asks `read`'s page of the tab's list; a first page's outcome goes to
  // `firstAnswered` (success, the refusal's text) once the page is taken.
  using FirstAnswered = std::function<void(bool success, const std::string& text)>;
  void requestWorks(const ListPaging::Read& read, FirstAnswered firstAnswered);
  void requestPeople(const ListPaging::Read& read, FirstAnswered firstAnswered);
  // Takes a whole answer of one of the two lists (its pages, rows and
  // counters): a first page's outcome goes to `firstAnswered`, a later
  // page shows its rows or says why it failed.
  template <class Row, class Key>
  void takePage(ListPaging& paging, std::vector<Row>& rows, Key key, std::string& totalCount, bool& countKnown,
                const ListPaging::Read& read, ListPaging::Answer<Row>& answer, const FirstAnswered& firstAnswered);
  // The text of the tab's row standing for its empty list (none before its first answer).
  std::optional<std::string> emptyRowText() const;
  std::shared_ptr<UITableViewCell> emptyRow(UITableView& tableView, const NSIndexPath& indexPath);
  std::shared_ptr<UITableViewCell> worksRow(UITableView& tableView, const NSIndexPath& indexPath);
  std::shared_ptr<UITableViewCell> personRow(UITableView& tableView, const NSIndexPath& indexPath);
  // The people the change names take their new state; their rows show it.
  void applyFollowing(const FollowToggle::FollowingChange& change);
  // The work of that group id leaves the grid, and the count with it; the
  // people of the tag are read again.
  void deletedWork(const std::string& groupId);
  // The people tab's first page and count as the server now has them.
  void readPeopleAgain();

  std::string keyWord_;
  NSInteger status_ = 0;
  std::vector<std::shared_ptr<TagSingleObejct>> groupListArray_;
  std::vector<std::shared_ptr<UserObject>> fansArray_;
  // Each tab's reads, 18 a page asked; only each list's newest read is taken.
  ListPaging worksPaging_{kPageLimit};
  ListPaging peoplePaging_{kPageLimit};
  std::string imageTotalCount_;
  std::string fansTotalCount_;
  ListReadState worksRead_;
  ListReadState peopleRead_;
  // A count shows once a page of its list has told it (a failed read keeps the last one).
  bool imageCountKnown_ = false;
  bool fansCountKnown_ = false;
  std::shared_ptr<TagHeaderView> header_;
  std::shared_ptr<UITableView> tableView_;
};
