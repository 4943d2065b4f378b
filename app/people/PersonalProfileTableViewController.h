#pragma once
// One user's profile page: another user's (custom YES) or the signed-in
// user's own. Header with cover, avatar, nickname, intro and the follow and
// fans counts; a bar with the works count and the grid / large toggles; the
// works, 18 a page. The page loads its works once; a fresh page is made by
// opening the profile again. The profiles it shows follow the user's own
// actions: a changed profile ("changesucceed"), an accepted follow or unfollow
// of the user shown (or any, on one's own page) and a deleted work of one's
// own (DELETESUCCEED, which also takes the work's card away) ask for them
// again. It hides the navigation bar and draws its own back and settings
// buttons.
//
// The works rows (section 1 and beyond) are drawn by the works list in
// PersonalProfileWorksList.cpp: the table's calls for those sections go
// through the works* operations below, and the cells' collection views have
// this page as their data source and delegate.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/frame/views/AvatarImageViewDelegate.h"
#include "app/frame/views/ListPaging.h"
#include "app/frame/views/ListReadState.h"
#include "app/works/WorkLikes.h"
#include "platform/ui/UICollectionViewDataSource.h"
#include "platform/ui/UICollectionViewDelegateFlowLayout.h"
#include "platform/ui/UITableViewDataSource.h"
#include "platform/ui/UITableViewDelegate.h"
#include "platform/ui/UIViewController.h"

class PersonalProfileHeaderView;
class SquareObject;
class UIButton;
class UIControl;
class UIImageView;
class UITableView;
class UserObject;
struct NSNotification;
namespace SentWords {
struct Held;
}  // namespace SentWords

class PersonalProfileTableViewController : public UIViewController,
                                           public UITableViewDataSource,
                                           public UITableViewDelegate,
                                           public UICollectionViewDataSource,
                                           public UICollectionViewDelegateFlowLayout,
                                           public AvatarImageViewDelegate {
 public:
  static constexpr int kPageSize = 10;
  static constexpr int kWorksPageSize = 18;
  static constexpr const char* kAnalyticsPage = "他人个人中心";

  static std::shared_ptr<PersonalProfileTableViewController> initWithCustom_withUserID(bool custom,
                                                                                       const std::string& userID);
  ~PersonalProfileTableViewController() override;

  bool isCustom() const { return custom_; }
  const std::string& userID() const { return uid_; }
  const std::string& uid() const { return uid_; }
  // The works' pages taken, the size asked and the pages the server says there are.
  int currentPage() const { return paging_.pagesTaken(); }
  int pageSize() const { return paging_.limit(); }
  int pageLimit() const { return paging_.limit(); }
  int totalPage() const { return paging_.totalPages(); }
  NSInteger status() const { return status_; }
  bool isLoaded() const { return isLoaded_; }
  bool isLargePic() const { return isLargePic_; }
  bool isLargeIcon() const { return isLargeIcon_; }
  bool request() const { return request_; }
  bool hasSavedPath() const { return hasSavedPath_; }
  std::shared_ptr<UserObject> user() const { return user_; }
  std::shared_ptr<UserObject> selfUser() const { return selfUser_; }
  std::vector<std::shared_ptr<SquareObject>>& groupListArray() { return groupListArray_; }

  // State of the works list's like and comment actions.
  NSInteger publishType = 0;
  NSInteger commentIndexButton = 0;
  bool iskeyBoard = true;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void prepareData();
  void setupNaviBar();
  void PullDown();
  void PushUp();
  // Asks for the shown user's profile again (and the viewer's, whose name
  // marks the own likes) and redraws the header with it.
  void reloadProfile(bool viewerToo);
  // Takes every work of that group id off the page.
  void deletePullDown(const std::string& deleted);
  // A like or unlike the server holds, sent from any screen: the work's card
  // or tile shows it (a like this page sent itself is shown already).
  void applyLike(const WorkLikes::LikeChange& change);
  // Words found held in a work's comments after their ending was unknown
  // (SentWords::observeHeld): the work's card lists the comment with the
  // server's count, and the bar lets go of the words it still holds.
  // Whether the page lists the work.
  bool showHeldWords(const SentWords::Held& held);
  void sendMessage(UIControl& sender);
  void follow(UIControl& sender);
  void editInfo(UIControl& sender);
  void setting();
  void selectFollow();
  void selectFans();
  void collectionSelect();
  void largeSelect();
  void selectBtn(UIControl& sender);

  std::shared_ptr<UITableView> tableView();
  std::shared_ptr<PersonalProfileHeaderView> header() const { return header_; }
  std::shared_ptr<UIButton> backButton();
  std::shared_ptr<UIButton> settingButton();
  std::shared_ptr<UIButton> collectionBtn() const { return collectionBtn_; }
  std::shared_ptr<UIButton> largeBtn() const { return largeBtn_; }
  std::shared_ptr<UIImageView> backImageView();
  std::shared_ptr<UIView> actionView();
  std::shared_ptr<UIView> alphaView() const { return alphaView_; }

  // AvatarImageViewDelegate: the header's avatar opens the avatar viewer;
  // the like lists' avatars carry their user id as the tag.
  void didClickedAvatarImageView(AvatarImageView& view) override;
  std::optional<NSInteger> userIDForAvatarImageVIew(AvatarImageView& view) override;
  void userWillCilckAvatarImageView(AvatarImageView&) override {}

  NSInteger tableView_numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
  std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView,
                                                                   const NSIndexPath& indexPath) override;
  std::optional<NSInteger> numberOfSectionsInTableView(UITableView& tableView) override;
  std::optional<CGFloat> tableView_heightForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
  std::optional<CGFloat> tableView_heightForHeaderInSection(UITableView& tableView, NSInteger section) override;
  std::optional<CGFloat> tableView_heightForFooterInSection(UITableView& tableView, NSInteger section) override;
  std::shared_ptr<UIView> tableView_viewForHeaderInSection(UITableView& tableView, NSInteger section) override;
  std::shared_ptr<UIView> tableView_viewForFooterInSection(UITableView& tableView, NSInteger section) override;
  void tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::optional<bool> tableView_shouldHighlightRowAtIndexPath(UITableView& tableView,
                                                             const NSIndexPath& indexPath) override;
  void tableView_didHighlightRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void tableView_didUnhighlightRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // ---- The works list (defined in PersonalProfileWorksList.cpp)
  // Called once from viewDidLoad after the table is made: cell kinds, the
  // comment bar, keyboard observers.
  void setupWorksList();
  // Rows of a works section (section >= 1; grid: section 1 only).
  NSInteger worksNumberOfRowsInSection(UITableView& tableView, NSInteger section);
  std::shared_ptr<UITableViewCell> worksCellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath);
  CGFloat worksHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath);
  void worksDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath);
  bool worksShouldHighlightRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath);
  void worksDidHighlightRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath, bool highlighted);
  // The cells' collection views (grid tag -1, likers 2s - 1).
  NSInteger collectionView_numberOfItemsInSection(UICollectionView& collectionView, NSInteger section) override;
  std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                             const NSIndexPath& indexPath) override;
  void collectionView_didSelectItemAtIndexPath(UICollectionView& collectionView,
                                               const NSIndexPath& indexPath) override;

 private:
  void loadFirstPage();
  void observeChanges();
  void requestWorksPage(const ListPaging::Read& read);
  // The page shows the viewer themselves: one read of the profile serves
  // as the person's and the viewer's.
  bool showsTheViewer() const;
  // A read of the load goes out / is answered: the page takes no touches and
  // its pull-down spinner turns until every read is answered.
  void startRead();
  void readAnswered();
  void setTakesTouches(bool takes);
  std::shared_ptr<UIView> worksBar(UITableView& tableView);
  std::shared_ptr<PersonalProfileHeaderView> makeHeader();

  bool custom_ = false;
  std::string uid_;
  // The works, 18 a page asked; only the newest read is taken.
  ListPaging paging_{kWorksPageSize};
  NSInteger status_ = 1;
  bool isLoaded_ = false;
  bool isLargePic_ = false;
  bool isLargeIcon_ = false;
  bool request_ = true;
  // The reads of the load still out, and the works' first page's answer.
  int readsOut_ = 0;
  // The person's profile read was refused or failed (the header says so).
  bool personFailed_ = false;
  ListReadState worksRead_;
  bool hasSavedPath_ = false;
  std::shared_ptr<UserObject> user_;
  std::shared_ptr<UserObject> selfUser_;
  std::vector<std::shared_ptr<SquareObject>> groupListArray_;

  std::shared_ptr<UITableView> tableView_;
  std::shared_ptr<PersonalProfileHeaderView> header_;
  std::shared_ptr<UIButton> backButton_;
  std::shared_ptr<UIButton> settingButton_;
  std::shared_ptr<UIButton> collectionBtn_;
  std::shared_ptr<UIButton> largeBtn_;
  std::shared_ptr<UIImageView> backImageView_;
  std::shared_ptr<UIView> actionView_;
  std::shared_ptr<UIView> alphaView_;
};
