#pragma once
// An activity's detail page: a table headed by the activity (PerCtrTableViewCell)
// whose body is either the activity's works (grid or one card per work,
// DetailViewControllerWorks.cpp) or its participants (passed or rejected by
// the organiser, DetailViewControllerParticipants.cpp); the details tab opens
// the activity's web page in a blurred modal view. Pages of 18 from
// "SjActivity". It also shares the activity, joins it, publishes into it,
// comments on its works (CommentInputBar), shares a work (WorkSharing) and
// shows the progress of a background upload in the status-bar banner.
//
// The sources: DetailViewController.cpp (state, loading, tabs, sections),
// DetailViewControllerWorks.cpp (works rows, likes, taps, browser answers),
// DetailViewControllerParticipants.cpp, DetailViewControllerActions.cpp
// (sharing the activity, join, publish, follow, local updates, uploads).

#include <memory>
#include <string>
#include <vector>

#include "app/base/model/HuoDongObject.h"
#include "app/base/model/SquareObject.h"
#include "app/base/model/UserObject.h"
#include "app/base/server/ActivityChange.h"
#include "app/frame/views/AvatarImageViewDelegate.h"
#include "app/frame/views/BrowserDelegate.h"
#include "app/frame/views/FollowToggle.h"
#include "app/works/WorkLikes.h"
#include "app/frame/views/ListPaging.h"
#include "app/frame/views/ListReadState.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/ui/UICollectionViewDataSource.h"
#include "platform/ui/UICollectionViewDelegateFlowLayout.h"
#include "platform/ui/UITableViewDataSource.h"
#include "platform/ui/UITableViewDelegate.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/UIViewController.h"

namespace SentWords {
struct Held;
}  // namespace SentWords
class BlurModalView;
class CommentInputBar;
class MenuItem;
class PerCtrTableViewCell;
class PopMenu;
class UIActivityViewController;
class UIButton;
class UITableView;
class UIWebView;
class WorkSharing;
class ZavoAtTextView;

class DetailViewController : public UIViewController,
                             public UITableViewDataSource,
                             public UITableViewDelegate,
                             public UICollectionViewDataSource,
                             public UICollectionViewDelegateFlowLayout,
                             public AvatarImageViewDelegate,
                             public BrowserDelegate {
 public:
  static constexpr int kPageLimit = 18;
  static constexpr const char* kTitle = "活动详情";
  static constexpr const char* kEmptyWorksText = "快来上传作品(￣ε(#￣)";
  static constexpr NSTimeInterval kTabReloadDelay = 0.2;
  static constexpr NSInteger kGridTag = -1;
  static constexpr NSInteger kGridToggleTag = 91;
  static constexpr NSInteger kLargeToggleTag = 92;
  enum PublishType : NSInteger { PublishTypeNone = 0, PublishTypeComment = 1, PublishTypeLike = 2 };

  static std::shared_ptr<DetailViewController> initWithActivityId(const std::string& activityId);
  DetailViewController();
  ~DetailViewController() override;

  const std::shared_ptr<HuoDongObject>& huodong() const { return huodong_; }
  // The page keeps a copy of the record it is given: the participants and
  // works it loads and the state it takes from the server are its own, and
  // the list that opened it hears of a change through ActivityChange.
  void setHuodong(const std::shared_ptr<HuoDongObject>& huodong);
  // The record was just read from the server (the page opened by the
  // activity's id): the first load does not read it again.
  void setHuodongJustRead(const std::shared_ptr<HuoDongObject>& huodong) {
    setHuodong(huodong);
    huodongJustRead_ = true;
  }
  const std::string& activityID() const { return activityID_; }
  NSInteger status() const { return status_; }
  const std::shared_ptr<UserObject>& user() const { return user_; }
  void setUser(std::shared_ptr<UserObject> user) { user_ = std::move(user); }
  int pageLimit() const { return worksPaging_.limit(); }
  // Each tab's pages taken and the pages the server says it has.
  int imageCurrentPage() const { return worksPaging_.pagesTaken(); }
  int imageTotalPage() const { return worksPaging_.totalPages(); }
  int imageTotalCount() const { return imageTotalCount_; }
  int zavofanCurrentPage() const { return participantsPaging_.pagesTaken(); }
  int zavofanTotalPage() const { return participantsPaging_.totalPages(); }
  int zavofanTotalCount() const { return zavofanTotalCount_; }
  bool isLoaded() const { return isLoaded_; }
  bool isZavofanLoaded() const { return isZavofanLoaded_; }
  bool isLargePic() const { return isLargePic_; }
  bool isLargeIcon() const { return isLargeIcon_; }
  bool request() const { return request_; }
  NSInteger publishType() const { return publishType_; }
  void setPublishType(NSInteger type) { publishType_ = type; }
  bool iskeyBoard() const;

  std::shared_ptr<UITableView> tableView();
  const std::shared_ptr<PerCtrTableViewCell>& header() const { return header_; }
  const std::shared_ptr<UIButton>& collectionBtn() const { return collectionBtn_; }
  const std::shared_ptr<UIButton>& largeBtn() const { return largeBtn_; }
  const std::shared_ptr<PopMenu>& activityShareMenu() const { return activityShareMenu_; }
  const std::shared_ptr<CommentInputBar>& inputBar() const { return inputBar_; }
  std::shared_ptr<ZavoAtTextView> textView() const;
  const std::shared_ptr<WorkSharing>& workSharing() const { return workSharing_; }
  const std::shared_ptr<BlurModalView>& detailModal() const { return detailModal_; }
  const std::shared_ptr<UIWebView>& detailWebView() const { return detailWebView_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void prepareData();
  void PullDown();
  void PushUp();
  void selectImageGroup();
  void selectZavofan();
  void selectDetail();
  void collectionSelect();
  void largeSelect();
  void joinGame(UIButton& sender);
  void publishImage();
  void shareActivity();
  std::vector<std::shared_ptr<MenuItem>> getMenu() const;
  void follow(UIButton& sender);
  void tempPullDown(NSInteger index);
  static NSUInteger getSubStringShowNumsInStringBy_andSubstring(const std::string& text, const std::string& piece);
  std::shared_ptr<UIActivityViewController> activityVC();

  void handlerUploadStart(const NSNotification& note);
  void handlerUploadProgress(const NSNotification& note);
  void handlerUploadFinish(const NSNotification& note);
  void handlerUploadFail(const NSNotification& note);
  // Takes a work the server no longer holds (by group id) out of the works.
  void deletedWork(const std::string& groupId);

  // Works list actions (the button's tag is the work's index; the ding
  // button's is the section).
  void iLike(UIButton& sender);
  void digGroup(UIButton&) {}
  void comment(UIButton& sender);
  void share(UIButton& sender);
  CGFloat cellHeightForIndex(NSUInteger index);
  CGFloat likePeopleListCellHeight(NSUInteger count);

  // Participant rows (tag: row), and the follow toggle (tag: user id).
  void passSomebody(UIButton& sender);
  void rejectSomebody(UIButton& sender);
  void followOther(UIButton& sender);

  // Table.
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

  // Collections: the grid (tag -1) and the likers of section s (tag 2s - 1).
  std::optional<NSInteger> numberOfSectionsInCollectionView(UICollectionView&) override { return 1; }
  NSInteger collectionView_numberOfItemsInSection(UICollectionView& collectionView, NSInteger section) override;
  std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                              const NSIndexPath& path) override;
  std::optional<CGSize> collectionView_layout_sizeForItemAtIndexPath(UICollectionView& collectionView,
                                                                     UICollectionViewLayout&,
                                                                     const NSIndexPath& path) override;
  void collectionView_didSelectItemAtIndexPath(UICollectionView& collectionView, const NSIndexPath& path) override;

  std::optional<NSInteger> userIDForAvatarImageVIew(AvatarImageView& avatar) override;
  void userWillCilckAvatarImageView(AvatarImageView&) override {}
  std::vector<std::string> photoURLArrayForBrowser(BrowserView& browser) override;
  std::vector<std::shared_ptr<UIImage>> placeholderImageForBrowser(BrowserView& browser) override;

 private:
  std::weak_ptr<DetailViewController> weakSelf();
  std::vector<std::shared_ptr<SquareObject>>& works();
  std::shared_ptr<SquareObject> workAt(NSInteger index) const;
  void setPageTakesTouches(bool on);
  void setHeaderTabsTakeTouches(bool on);
  // Asks for the activity as it is now and draws the header from it.
  void reloadActivity();
  void requestWorksPage(const ListPaging::Read& read);
  void requestParticipantsPage(const ListPaging::Read& read);
  void reloadLater();
  void sendActivityShare(NSInteger choice);
  void sendWorkComment(const std::shared_ptr<SquareObject>& work, const std::string& text);
  // The local copy of a like or a comment (publishType) on that work, then
  // its section redrawn.
  void applyLocalUpdate(const std::shared_ptr<SquareObject>& work);
  void reloadWork(const std::shared_ptr<SquareObject>& work);
  // The works' publishers and the participants the change names take their
  // new state; the tab on show draws it.
  void applyFollowing(const FollowToggle::FollowingChange& change);
  // The viewer's like as the work now says it (is_digged): the count by one
  // (never below 0), the viewer into or out of the likers.
  void showOwnLike(SquareObject& work);
  // A like or unlike the server holds, sent from any screen: the work shows
  // it on the works tab (a like this page sent itself is shown already).
  void applyLike(const WorkLikes::LikeChange& change);
  // The activity's state told by another screen or a read (a join): the
  // header shows it, unless the page shows it already.
  void applyActivityChange(const NSNotification& note);
  // A participant's review as the server holds it: their row shows it.
  void applyParticipantChange(const ActivityChange::ParticipantChange& change);
  // Words found held in a work's comments after their ending was unknown
  // (SentWords::observeHeld): the work's card lists the comment with the
  // server's count, and the bar lets go of the words it still holds.
  // Whether the page lists the work.
  bool showHeldWords(const SentWords::Held& held);
  std::shared_ptr<UIView> worksToggleHeader(UITableView& tableView);
  // Works tab rows.
  NSInteger worksSections() const;
  NSInteger worksRows(NSInteger section) const;
  std::shared_ptr<UITableViewCell> worksCell(UITableView& tableView, const NSIndexPath& indexPath);
  CGFloat worksRowHeight(const NSIndexPath& indexPath);
  void worksRowSelected(UITableView& tableView, const NSIndexPath& indexPath);
  std::shared_ptr<UITableViewCell> largeWorkCell(UITableView& tableView, const NSIndexPath& indexPath);
  std::shared_ptr<UITableViewCell> commentCell(UITableView& tableView, const NSIndexPath& indexPath,
                                               const std::shared_ptr<SquareObject>& work, NSInteger entry);
  void openWorkComments(const std::shared_ptr<SquareObject>& work);
  void openWorkLikers(const std::shared_ptr<SquareObject>& work, bool activitySeed);
  void openWork(const std::shared_ptr<SquareObject>& work);
  // Participants tab rows.
  NSInteger participantRows() const;
  std::shared_ptr<UITableViewCell> participantCell(UITableView& tableView, const NSIndexPath& indexPath);
  void reviewParticipant(UIButton& sender, bool pass);

  std::shared_ptr<HuoDongObject> huodong_;
  std::string activityID_;
  NSInteger status_ = 0;
  std::shared_ptr<UserObject> user_;
  // Each tab's reads, 18 a page asked; only each list's newest read is taken.
  ListPaging worksPaging_{kPageLimit};
  ListPaging participantsPaging_{kPageLimit};
  int imageTotalCount_ = 0;
  int zavofanTotalCount_ = 0;
  bool isLoaded_ = false;
  bool huodongJustRead_ = false;
  bool isZavofanLoaded_ = false;
  bool isLargePic_ = false;
  bool isLargeIcon_ = false;
  bool request_ = false;
  // The works' first page: empty because the server said so, or failed.
  ListReadState worksRead_;
  // The participants' first page: a failed one says so where they would be.
  ListReadState participantsRead_;
  // Whether the header's details and participants tabs take touches (not
  // while a works page loads); a header made meanwhile starts that way.
  bool headerTabsTakeTouches_ = true;
  NSInteger publishType_ = PublishTypeNone;
  std::shared_ptr<UITableView> tableView_;
  std::shared_ptr<PerCtrTableViewCell> header_;
  std::shared_ptr<UIButton> collectionBtn_;
  std::shared_ptr<UIButton> largeBtn_;
  std::shared_ptr<PopMenu> activityShareMenu_;
  std::shared_ptr<CommentInputBar> inputBar_;
  std::shared_ptr<WorkSharing> workSharing_;
  std::shared_ptr<UIActivityViewController> activityVC_;
  std::shared_ptr<BlurModalView> detailModal_;
  std::shared_ptr<UIWebView> detailWebView_;
};
