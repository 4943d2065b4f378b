#pragma once
// One square feed of works (hot, latest or following, by `style`): paged
// from SjIndex/index with pull-down for page 1 and the next page loaded near
// the end, an activity banner mixed in as the third section, the rows of
// each work with their likes, comments, follow and share actions, the
// comment input bar with the emoji keyboard, and the placeholder of the work
// being published in the background with its upload state and retry.
// The concrete feeds set `style` before this class's viewDidLoad, set their
// title and, while visible, route the keyboard notifications to
// keyboardWillShow/keyboardWillHide and call hideButtonPanel on leaving.
//
// Sources: BaseSquareViewController.cpp (set-up, paging, broadcasts),
// BaseSquareRows.cpp (sections, rows, heights, taps), BaseSquareCollections.cpp
// (likers strip, photo grid, avatar and browser delegates),
// BaseSquareActions.cpp (like, comment, follow, share, delete),
// BaseSquareInputBar.cpp (comment bar and emoji keyboard),
// BaseSquarePendingRow.cpp (placeholder), BaseSquareUpload.cpp (upload
// handlers and re-upload).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/base/model/ImageObject.h"
#include "app/base/model/UserObject.h"
#include "app/base/model/ZavoFanObject.h"
#include "app/frame/views/AvatarImageViewDelegate.h"
#include "app/frame/views/BrowserDelegate.h"
#include "app/frame/views/FollowToggle.h"
#include "app/frame/views/ListFailureLine.h"
#include "app/frame/views/ListPaging.h"
#include "app/frame/views/ZavoEmojiKeyboardViewDelegate.h"
#include "app/publishing/UploadNotifications.h"
#include "app/base/model/SquareFeedItem.h"
#include "app/works/SquareListItem.h"
#include "app/works/SquareRowLayout.h"
#include "app/works/WorkLikes.h"
#include "platform/foundation/Value.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UICollectionViewDataSource.h"
#include "platform/ui/UICollectionViewDelegateFlowLayout.h"
#include "platform/ui/UITableViewDataSource.h"
#include "platform/ui/UITableViewDelegate.h"
#include "platform/ui/UITextViewDelegate.h"
#include "platform/ui/UIViewController.h"

struct NSNotification;
namespace SentWords {
struct Held;
}  // namespace SentWords
class NSTimer;
class PopMenu;
class UIButton;
class UIControl;
class UIImage;
class UITableView;
class UITableViewCell;
class UIView;
class WBMessageObject;
class WXMediaMessage;
class ZavoAtTextView;
class ZavoEmojiKeyboardView;

class BaseSquareViewController : public UIViewController,
                                 public UITableViewDataSource,
                                 public UITableViewDelegate,
                                 public UICollectionViewDataSource,
                                 public UICollectionViewDelegateFlowLayout,
                                 public BrowserDelegate,
                                 public AvatarImageViewDelegate,
                                 public ZavoEmojiKeyboardViewDelegate,
                                 public UITextViewDelegate,
                                 public UIAlertViewDelegate {
 public:
  static constexpr std::int32_t kPageLimit = 10;
  static constexpr int kMaxCommentLength = 140;
  static constexpr std::size_t kMostInlineComments = 5;
  static constexpr std::size_t kMostLikers = 14;
  static constexpr CGFloat kInputBarHeight = 44;
  static constexpr const char* kAvatarPlaceholder = "avatarPlaceholder.jpg";
  static constexpr const char* kSavedAvatarFile = "savedAvatar.jpg";
  static constexpr const char* kSavedNameFile = "savedName.txt";
  static constexpr const char* kGoToSquareNotification = "gotosquar";
  static constexpr const char* kGetAddBookInfoNotification = "GetAddBookInfoNotification";
  static constexpr const char* kUploadFinishNotification = "UploadFinish";
  // Asked on "重发" of a work whose last submit may have made it, when what
  // the server holds cannot tell: "重发" sends it all the same, "取消" keeps it.
  static constexpr const char* kResendQuestionTitle = "这个作品可能已发送成功";
  static constexpr const char* kResendQuestionMessage = "重发可能会多出一份";
  static constexpr const char* kKeepWaiting = "取消";
  static constexpr const char* kResendAnyway = "重发";
  enum PublishType : long { PublishTypeNone = 0, PublishTypeComment = 1, PublishTypeLike = 2 };

  static std::shared_ptr<BaseSquareViewController> init();
  BaseSquareViewController();
  ~BaseSquareViewController() override;

  // ---- Properties other screens use
  // flagStyle: 14 hot, 1 latest, 9 following. Set before viewDidLoad.
  unsigned long style() const { return style_; }
  void setStyle(unsigned long value) { style_ = value; }
  std::vector<std::shared_ptr<ZavoFanObject>>& zavofanArray() { return zavofanArray_; }
  std::vector<std::shared_ptr<ZavoFanObject>>& addBookArray() { return addBookArray_; }
  // The signed-in user as this screen knows it.
  std::shared_ptr<UserObject> user() const { return user_; }
  long publishType() const { return publishType_; }

  std::shared_ptr<UITableView> tableView();
  std::shared_ptr<UIView> buttonPanel();
  std::shared_ptr<ZavoAtTextView> textView() const { return textView_; }
  std::shared_ptr<ZavoEmojiKeyboardView> emojiView();
  std::shared_ptr<UIButton> tempBtn() const { return tempBtn_; }
  std::shared_ptr<UIButton> sendBtn() const { return sendBtn_; }
  std::shared_ptr<PopMenu> shareMenu() const { return popMenu_; }

  // ---- Screen state, read by the upload side and by tests
  const std::vector<SquareListItem>& groupListArray() const { return groupListArray_; }
  long long groupListCount() const { return groupListCount_; }
  // The pages taken and the pages the server says there are.
  std::int32_t currentPage() const { return paging_.pagesTaken(); }
  std::int32_t totalPage() const { return paging_.totalPages(); }
  std::int32_t pageLimit() const { return paging_.limit(); }
  bool isRequestDone() const { return request_; }
  bool squFinish() const { return squFinish_; }
  // Whether the feed says its first page could not be read.
  bool showsReadFailure() const { return feedRead_.isShowing(); }
  bool huodongFinish() const { return huodongFinish_; }
  std::int32_t randomNumber() const { return randomNumber_; }
  bool isnew() const { return isnew_; }
  bool doneUpload() const { return doneUpload_; }
  bool shouldShowUploadView() const { return shouldShowUploadView_; }
  // The pending work's upload state (the publishing side owns it).
  UploadStatus uploadStatus() const;
  const std::optional<Value>& reuploadParameter() const { return reuploadParameter_; }
  bool hasSavedPath() const { return hasSavedPath_; }
  // The work the comment bar was opened for, and the section it shows at now
  // (-1 when no longer listed): reloads move works, the comment stays with its work.
  std::shared_ptr<SquareObject> commentWork() const { return commentWork_; }
  long commentIndexButton() const;
  bool iskeyBoard() const { return iskeyBoard_; }
  std::shared_ptr<SquareObject> sendContentSqu() const { return sendContentSqu_; }
  const std::vector<std::shared_ptr<HuoDongObject>>& huodongArray() const;

  // ---- Life cycle
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void didReceiveMemoryWarning() override;

  // ---- Loading and broadcasts
  void prepareData();
  void PullDown();
  void PushUp();
  void refresh();
  void gotosquar();
  void getHuodongArray(const NSNotification& note);
  void getAddBookArray(const NSNotification& note);
  void deletePullDown(const std::string& deleted);
  // A follow or unfollow the server took, made anywhere (search, a profile,
  // a feed): every row of that publisher shows it.
  void followingChanged(const NSNotification& note);
  // Every row of a publisher the change names shows it.
  void applyFollowing(const FollowToggle::FollowingChange& change);
  // A like or unlike the server holds, sent from any screen: every row of
  // the work shows it (a like this feed sent itself is shown already).
  void applyLike(const WorkLikes::LikeChange& change);
  // Words found held in a work's comments after their ending was unknown
  // (SentWords::observeHeld): every card of the work shows the comment and
  // the server's count, and the bar lets go of the words it still holds.
  // Whether the feed lists the work.
  bool showHeldWords(const SentWords::Held& held);
  // Replaces the list (the feed's own records).
  void getSquArray(std::vector<SquareListItem> list);
  void getZavofanArray(std::vector<std::shared_ptr<ZavoFanObject>> list);
  static std::int32_t getRandomNumber_to(std::int32_t from, std::int32_t to);
  void sendDeviceToken();
  void addCellInfoFromDict(const Value&) {}

  // ---- Table
  std::optional<NSInteger> numberOfSectionsInTableView(UITableView& tableView) override;
  NSInteger tableView_numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
  std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView,
                                                                   const NSIndexPath& indexPath) override;
  std::optional<CGFloat> tableView_heightForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
  std::optional<CGFloat> tableView_heightForHeaderInSection(UITableView& tableView, NSInteger section) override;
  std::optional<CGFloat> tableView_heightForFooterInSection(UITableView& tableView, NSInteger section) override;
  std::shared_ptr<UIView> tableView_viewForFooterInSection(UITableView& tableView, NSInteger section) override;
  void tableView_willDisplayCell_forRowAtIndexPath(UITableView& tableView, const std::shared_ptr<UITableViewCell>& cell,
                                                   const NSIndexPath& indexPath) override;
  void tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void tableView_didHighlightRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void tableView_didUnhighlightRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  CGFloat cellHeightForIndex(std::size_t index);
  CGFloat likePeopleListCellHeight(NSInteger count);

  // ---- Collections inside rows (likers strip, photo grid)
  std::optional<NSInteger> numberOfSectionsInCollectionView(UICollectionView& collectionView) override;
  NSInteger collectionView_numberOfItemsInSection(UICollectionView& collectionView, NSInteger section) override;
  std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                              const NSIndexPath& indexPath) override;
  std::optional<CGSize> collectionView_layout_sizeForItemAtIndexPath(UICollectionView& collectionView,
                                                                     UICollectionViewLayout& layout,
                                                                     const NSIndexPath& indexPath) override;
  std::optional<CGFloat> collectionView_layout_minimumLineSpacingForSectionAtIndex(UICollectionView& collectionView,
                                                                                   UICollectionViewLayout& layout,
                                                                                   NSInteger section) override;
  std::optional<CGFloat> collectionView_layout_minimumInteritemSpacingForSectionAtIndex(
      UICollectionView& collectionView, UICollectionViewLayout& layout, NSInteger section) override;
  void collectionView_didSelectItemAtIndexPath(UICollectionView& collectionView,
                                               const NSIndexPath& indexPath) override;

  // ---- Avatar and browser delegates
  std::optional<NSInteger> userIDForAvatarImageVIew(AvatarImageView& avatar) override;
  void userWillCilckAvatarImageView(AvatarImageView&) override {}
  std::vector<std::string> photoURLArrayForBrowser(BrowserView& browser) override;
  std::vector<std::shared_ptr<UIImage>> placeholderImageForBrowser(BrowserView& browser) override;
  std::vector<std::shared_ptr<UIImage>> placeholderImageForTag(NSInteger tag);

  // ---- Actions on a work (the button's tag is its section)
  void iLike(UIControl& sender);
  void comment(UIControl& sender);
  void follow(UIControl& sender);
  void share(UIControl& sender);
  void digGroup(UIControl&) {}
  void tempPullDown(NSInteger section);
  // The signed-in user's like as the work now says it (is_digged): the count
  // by one (never below 0), the user into or out of the likers.
  void showOwnLike(SquareObject& work);
  void alertView_clickedButtonAtIndex(UIAlertView& alertView, NSInteger buttonIndex) override;
  // The share messages of the work at a section; the Weibo one carries the
  // first photo's bytes, fetched before the request is made.
  std::shared_ptr<WBMessageObject> messageToShare(NSInteger section, const Bytes& imageData);
  std::shared_ptr<WXMediaMessage> getWXMediaMessage(NSInteger section);
  std::shared_ptr<WXMediaMessage> getMediaMessage(NSInteger section);

  // ---- Comment input bar
  void changeKeyBoard();
  void sendComment();
  void hideButtonPanel();
  void downKeyboard();
  void keyboardWillShow(const NSNotification& note);
  void keyboardWillHide(const NSNotification& note);
  void moveInputBarWithKeyboardHeight_withDuration(double height, double duration);
  bool textViewShouldBeginEditing(UITextView& textView) override;
  bool textViewShouldEndEditing(UITextView& textView) override;
  void textViewDidChange(UITextView&) override {}
  void ZavoEmojiKeyboardView_didSelectEmoji(ZavoEmojiKeyboardView& keyboard, const std::string& text) override;
  void userdidClickBackButtonForZavoEmojiKeyboardView(ZavoEmojiKeyboardView& keyboard) override;
  static bool stringContainsEmoji(const std::u16string& text);

  // ---- Pending work and its upload
  void checkOut();
  // Puts the placeholder of the pending work at the head of a freshly loaded list.
  void keepPendingPlaceholder();
  void handlerUploadStart(const NSNotification& note);
  void handlerUploadProgress(const NSNotification& note);
  void handlerUploadFinish(const NSNotification& note);
  void handlerUploadFail(const NSNotification& note);
  // Redraws the placeholders once a work cut short at start has its photos again.
  void handlerPendingWorkChange(const NSNotification& note);
  // "重发" on the placeholder of work `workId`: asks the pending-work
  // coordinator for a new attempt of that work; one whose last submit ended
  // unknown is read first, and one whose ending cannot be told is sent only
  // when the user answers kResendAnyway.
  void reupload(std::uint64_t workId);
  void deleteItem() {}

 protected:
  std::weak_ptr<BaseSquareViewController> weakSelf();

 private:
  void registerCells(UITableView& table);
  void requestPage(const ListPaging::Read& read);
  void mergeFirstPage(std::vector<SquareFeedItem> items);
  void mergeNextPage(std::vector<SquareFeedItem> items);
  // Shows the works a next page added after the first `shownItems` entries.
  void appendPage(std::size_t shownItems);
  // Stops the spinner of the "more" row on screen.
  void stopMoreSpinner();
  void insertChosenActivity(std::size_t atIndex);
  void setRefreshButtonEnabled(bool enabled);
  void endRefreshing();
  // Redraws every placeholder section.
  void reloadPlaceholders();
  // Drops the placeholders of works made earlier and gone since
  // (PendingWork::WorkState::Gone), and those of published works that this
  // list shows itself, so that each work shows once. Answers whether any went.
  bool dropSettledPlaceholders();
  // Gives placeholders of the pending work its cover once its photos are stored.
  void refreshPendingCovers();
  // The placeholder rows listed now, with their sections, top to bottom.
  std::vector<std::pair<NSInteger, std::shared_ptr<SquareObject>>> placeholders() const;
  // The section of the placeholder of work `workId`, when listed.
  std::optional<NSInteger> sectionOfPendingWork(std::uint64_t workId) const;
  std::shared_ptr<SquareObject> workAt(NSInteger section) const;
  // Where the work shows now: the same record, else a reloaded record of the
  // same group; -1 when it is not listed.
  NSInteger sectionOfWork(const SquareObject& work) const;
  CGFloat measuredRowHeight(const SquareObject& work, const NSIndexPath& indexPath);
  bool hasMoreSection() const;
  void setSectionHighlighted(UITableView& tableView, NSInteger section, bool highlighted);

  std::shared_ptr<UITableViewCell> pendingRowCell(UITableView& tableView, const NSIndexPath& indexPath,
                                                  const std::shared_ptr<SquareObject>& placeholder);
  std::shared_ptr<UITableViewCell> bannerCell(UITableView& tableView, const NSIndexPath& indexPath,
                                              const SquareListItem& item);
  void openCommentList(SquareObject& work);
  void openLikers(SquareObject& work);
  void handleCommentLink(NSRange range, const std::string& text, const NSIndexPath& indexPath);
  void chooseShareItem(NSInteger index, NSInteger section);
  void shareToWeibo(NSInteger section);
  void shareToWeChat(NSInteger section, int scene);

  void dismissProgressViews();
  // Asks whether work `workId`, which the server may hold already, is sent again.
  void askToResend(std::uint64_t workId);
  void resendAnswered(NSInteger buttonIndex, NSInteger resendIndex);

  unsigned long style_ = 0;
  std::vector<std::shared_ptr<ZavoFanObject>> zavofanArray_;
  std::vector<std::shared_ptr<ZavoFanObject>> addBookArray_;
  std::shared_ptr<UserObject> user_;
  long publishType_ = PublishTypeNone;

  std::shared_ptr<UITableView> tableView_;
  std::shared_ptr<UIView> buttonPanel_;
  std::shared_ptr<UIView> replyView_;
  std::shared_ptr<ZavoAtTextView> textView_;
  std::shared_ptr<ZavoEmojiKeyboardView> emojiView_;
  std::shared_ptr<UIButton> tempBtn_;
  std::shared_ptr<UIButton> sendBtn_;
  std::shared_ptr<UIButton> emojiToggle_;
  std::shared_ptr<PopMenu> popMenu_;

  std::vector<SquareListItem> groupListArray_;
  long long groupListCount_ = 0;
  // Every read of the feed, 10 a page asked; only the newest is taken.
  ListPaging paging_{kPageLimit};
  bool request_ = false;
  bool squFinish_ = false;
  ListFailureLine feedRead_;
  bool huodongFinish_ = false;
  // The broadcast list itself, shared with its sender.
  std::shared_ptr<std::vector<std::shared_ptr<HuoDongObject>>> huodongArray_;
  std::int32_t randomNumber_ = 0;
  bool isnew_ = false;
  bool doneUpload_ = true;
  bool shouldShowUploadView_ = false;
  std::optional<Value> reuploadParameter_;
  // The question askToResend shows, and the work it asks about.
  std::weak_ptr<UIAlertView> resendQuestion_;
  std::uint64_t resendWorkId_ = 0;
  bool hasSavedPath_ = false;
  std::shared_ptr<SquareObject> commentWork_;
  bool iskeyBoard_ = true;
  std::shared_ptr<SquareObject> sendContentSqu_;
  SquareRowLayout::HeightCache rowHeights_;
};
