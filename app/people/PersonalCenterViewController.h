#pragma once
// The signed-in user's own page, tab 4 ("我的"): the profile header (cover,
// avatar, name, intro, follow and fans counts with the new-fans badge, the
// edit button), a floating settings button, and the user's works 18 a page,
// as a grid of first photos or as large-picture cards with like, comment and
// share. It has no navigation bar of its own; what it opens is pushed on the
// root stack.
//
// The sources are split: PersonalCenterViewController.cpp (set-up, loading,
// broadcasts, header, avatar viewer, openers), PersonalCenterWorksList.cpp
// (the table and its collection views), PersonalCenterWorkActions.cpp (like,
// comment bar, share menu).
//
// The first appearance with a stored access_token loads the profile and page
// 1; later only a pull-down reloads them. "changesucceed" reloads the
// profile, DELETESUCCEED drops the works of that group id, NEW_NOTIFICATION
// moves the new-fans badge, "gotosquar" selects tab 0. The counts follow the
// user's own actions: a delete, or an accepted follow or unfollow on any
// screen, makes the profile stale; a stale profile is asked for again at once
// while the screen shows, else when it next appears.

#include <memory>
#include <string>
#include <vector>

#include "app/base/model/SquareObject.h"
#include "app/base/model/UserObject.h"
#include "app/base/server/PublicMethod.h"
#include "app/people/WorkCards.h"
#include "app/works/WorkLikes.h"
#include "app/frame/views/AvatarImageViewDelegate.h"
#include "app/frame/views/BrowserDelegate.h"
#include "app/frame/views/ListPaging.h"
#include "app/frame/views/ListReadState.h"
#include "platform/ui/UICollectionViewDataSource.h"
#include "platform/ui/UICollectionViewDelegateFlowLayout.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

struct NSNotification;
namespace SentWords {
struct Held;
}  // namespace SentWords
class CommentInputBar;
class DigButton;
class PersonalProfileHeaderView;
class PersonalWorksList;
class UIButton;
class UIControl;
class UIView;
class WorkSharing;

class PersonalCenterViewController : public UIViewController,
                                     public UITableViewDataSource,
                                     public UITableViewDelegate,
                                     public UICollectionViewDataSource,
                                     public UICollectionViewDelegateFlowLayout,
                                     public AvatarImageViewDelegate,
                                     public BrowserDelegate {
 public:
  static constexpr int kPageLimit = 18;
  static constexpr const char* kPageName = "自己个人中心";
  static constexpr const char* kGoToSquareNotification = "gotosquar";
  // PublicMethod::kProfileChangedNotification, by its old name.
  static constexpr const char* kChangeSucceedNotification = PublicMethod::kProfileChangedNotification;
  static constexpr const char* kSavedNameFile = "savedName.txt";
  static constexpr const char* kSavedAvatarFile = "savedAvatar.jpg";
  static constexpr const char* kSavedCoverFile = "savedPost.jpg";
  static constexpr const char* kDefaultCover = "bg123.jpg";
  static constexpr const char* kNoIntro = "简介:这家伙什么都没有留";  // as PersonalProfileHeaderView::kNoIntro
  static constexpr CGFloat kHeaderHeight = 324;
  static constexpr CGFloat kModeBarHeight = 41;
  static constexpr CGFloat kTabBarHeight = 49;
  static constexpr NSInteger kCancelViewerTag = 103;
  static constexpr NSInteger kGridTag = -1;
  static constexpr NSInteger kCollectionButtonTag = 91;
  static constexpr NSInteger kLargeButtonTag = 92;
  // The last action on a work, for the local update.
  static constexpr NSInteger kPublishTypeComment = 1;
  static constexpr NSInteger kPublishTypeLike = 2;

  static std::shared_ptr<PersonalCenterViewController> init();
  PersonalCenterViewController();
  ~PersonalCenterViewController() override;

  // ---- State
  const std::vector<std::shared_ptr<SquareObject>>& groupListArray() const { return groupListArray_; }
  const std::shared_ptr<UserObject>& user() const { return user_; }
  NSInteger status() const { return status_; }
  int pageLimit() const { return paging_.limit(); }
  // The works' pages taken and the pages the server says there are.
  int imageCurrentPage() const { return paging_.pagesTaken(); }
  int imageTotalPage() const { return paging_.totalPages(); }
  bool isLoaded() const { return isLoaded_; }
  bool loadFinished() const { return loadFinished_; }
  // NO while a works page is on its way.
  bool request() const { return request_; }
  const std::string& fansTip() const { return fansTip_; }
  bool isLargePic() const { return isLargePic_; }
  bool isLargeIcon() const { return isLargeIcon_; }
  NSInteger publishType() const { return publishType_; }
  NSInteger commentIndexButton() const;

  // ---- Views (made on first use)
  const std::shared_ptr<UITableView>& tableView();
  // The latest header the table asked for.
  const std::shared_ptr<PersonalProfileHeaderView>& header() const { return header_; }
  const std::shared_ptr<UIButton>& settingButton();
  const std::shared_ptr<UIView>& actionView();
  const std::shared_ptr<UIView>& alphaView() const { return alphaView_; }
  const std::shared_ptr<UIButton>& collectionBtn() const { return collectionBtn_; }
  const std::shared_ptr<UIButton>& largeBtn() const { return largeBtn_; }
  // The comment bar and its views.
  const std::shared_ptr<CommentInputBar>& commentBar();
  // The share menu and the delete confirmation.
  const std::shared_ptr<WorkSharing>& sharing();

  // ---- Set-up, loading and broadcasts
  void prepareData();
  void PullDown();
  void PushUp();
  void reloadView();
  // The counts no longer hold (a delete, a follow): reloads the profile now
  // when on screen, else on the next appearance.
  void profileChanged();
  void getNotify(const NSNotification& note);
  void deletePullDown(const std::string& deleted);
  void gotosquar();
  void setNavBarButton();

  // ---- Header and what it opens
  void didClickedAvatarImageView(AvatarImageView& avatar) override;
  void selectBtn(UIControl& sender);
  void editInfo();
  void selectFollow();
  void selectFans();
  // Whose follow and fans lists the header opens: the profile's user, else
  // the signed-in account.
  std::string listedUserId() const;
  void setting();

  // ---- Work actions (the sender's tag is the work's index)
  void iLike(DigButton& sender);
  void comment(DigButton& sender);
  void share(DigButton& sender);
  void tempPullDown(NSInteger index);
  // A like or unlike the server holds, sent from any screen: the work's card
  // or tile shows it (a like this screen sent itself is shown already).
  void applyLike(const WorkLikes::LikeChange& change);
  // Words found held in a work's comments after their ending was unknown
  // (SentWords::observeHeld): the work's card lists the comment with the
  // server's count, and the bar lets go of the words it still holds.
  // Whether the page lists the work.
  bool showHeldWords(const SentWords::Held& held);
  // Redraws the card at that index (the whole table when it is -1).
  void reloadWork(NSInteger index);
  void sendComment(const std::shared_ptr<SquareObject>& work, const std::string& text);

  // ---- Mode bar
  void collectionSelect();
  void largeSelect();
  CGFloat cellHeightForIndex(NSInteger index);
  CGFloat likePeopleListCellHeight(NSInteger count);

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  // ---- The table
  std::optional<NSInteger> numberOfSectionsInTableView(UITableView& tableView) override;
  NSInteger tableView_numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
  std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView,
                                                                   const NSIndexPath& indexPath) override;
  std::optional<CGFloat> tableView_heightForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
  std::shared_ptr<UIView> tableView_viewForHeaderInSection(UITableView& tableView, NSInteger section) override;
  std::optional<CGFloat> tableView_heightForHeaderInSection(UITableView& tableView, NSInteger section) override;
  std::shared_ptr<UIView> tableView_viewForFooterInSection(UITableView& tableView, NSInteger section) override;
  std::optional<CGFloat> tableView_heightForFooterInSection(UITableView& tableView, NSInteger section) override;
  void tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void tableView_didHighlightRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void tableView_didUnhighlightRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void tableView_willDisplayCell_forRowAtIndexPath(UITableView& tableView, const std::shared_ptr<UITableViewCell>& cell,
                                                   const NSIndexPath& indexPath) override;
  void scrollViewDidScroll(UIScrollView& scrollView) override;

  // ---- The grid (tag -1) and the likers strips (tag 2s - 1)
  std::optional<NSInteger> numberOfSectionsInCollectionView(UICollectionView&) override { return 1; }
  NSInteger collectionView_numberOfItemsInSection(UICollectionView& collectionView, NSInteger section) override;
  std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                              const NSIndexPath& path) override;
  std::optional<CGSize> collectionView_layout_sizeForItemAtIndexPath(UICollectionView& collectionView,
                                                                     UICollectionViewLayout& layout,
                                                                     const NSIndexPath& path) override;
  void collectionView_didSelectItemAtIndexPath(UICollectionView& collectionView, const NSIndexPath& path) override;

  // ---- Avatars and the photo browser
  std::optional<NSInteger> userIDForAvatarImageVIew(AvatarImageView& avatar) override;
  void userWillCilckAvatarImageView(AvatarImageView&) override {}
  std::vector<std::string> photoURLArrayForBrowser(BrowserView& browser) override;
  std::vector<std::shared_ptr<UIImage>> placeholderImageForBrowser(BrowserView& browser) override;

  // The rows below the header, the grid and the likers strips.
  const std::shared_ptr<PersonalWorksList>& worksList();

 private:
  std::weak_ptr<PersonalCenterViewController> weakSelf();
  // SjUserCenter/user_profile for the stored user id.
  void requestProfile(bool firstPage);
  // Asks `read`'s page; `fromQueue` issues it from the queue "fetchGroup".
  void requestWorks(const ListPaging::Read& read, bool fromQueue);
  void takeWorks(std::vector<std::shared_ptr<SquareObject>> works, bool firstPage);
  std::shared_ptr<PersonalProfileHeaderView> makeHeader();
  std::shared_ptr<UIView> makeModeBar();
  std::shared_ptr<SquareObject> workAt(NSInteger index) const;
  void push(const std::shared_ptr<UIViewController>& screen);
  static void saveAvatar(const std::shared_ptr<UIImage>& image);

  std::vector<std::shared_ptr<SquareObject>> groupListArray_;
  std::shared_ptr<UserObject> user_;
  NSInteger status_ = 1;
  // The works, 18 a page asked; only the newest read is taken.
  ListPaging paging_{kPageLimit};
  bool isLoaded_ = false;
  bool loadFinished_ = false;
  bool profileStale_ = false;
  bool request_ = true;
  // The works' first page: empty because the server said so, or failed.
  ListReadState worksRead_;
  std::string fansTip_ = "0";
  bool isLargePic_ = false;
  bool isLargeIcon_ = false;
  NSInteger publishType_ = 0;
  // Raised while a works request is out, so the view takes no touches.
  int worksInFlight_ = 0;
  // The comment being sent, for the local update.
  std::string pendingComment_;
  WorkCards::AddedComment addedComment_;

  std::shared_ptr<UITableView> tableView_;
  std::shared_ptr<PersonalProfileHeaderView> header_;
  std::shared_ptr<UIButton> settingButton_;
  std::shared_ptr<UIView> actionView_;
  std::shared_ptr<UIView> alphaView_;
  std::shared_ptr<UIButton> collectionBtn_;
  std::shared_ptr<UIButton> largeBtn_;
  std::shared_ptr<CommentInputBar> commentBar_;
  std::shared_ptr<WorkSharing> sharing_;
  std::shared_ptr<PersonalWorksList> worksList_;
};
