#pragma once
// A work's detail page, for a square work (isCustom YES) or a work inside an
// activity (NO): the author, time and text, every photo at full width, then
// two tabs, comments and likers, each paged from the server. At the bottom
// sits the input bar (comment field with its emoji keyboard, or the like
// button on the likers tab); the navigation bar carries the share menu.
//
// Openers fill contentObject() (or replace it) before the push and set the
// title "正文". Everything loads through the content object's group id; a
// page opened with a group id only takes that one.
//
// The screen's code is split by concern: ContentViewController.cpp (set-up,
// tabs and paging), ContentViewControllerRows.cpp (rows, heights, selection,
// scrolling), ContentViewControllerActions.cpp (input bar, comment, like,
// delete) and ContentViewControllerSharing.cpp (share menu and sheet).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/base/model/CommentObject.h"
#include "app/base/model/ContentObject.h"
#include "app/frame/views/ActivityDelegate.h"
#include "app/frame/views/AvatarImageViewDelegate.h"
#include "app/frame/views/BrowserDelegate.h"
#include "app/frame/views/ListPaging.h"
#include "app/frame/views/ListReadState.h"
#include "app/frame/views/ZavoEmojiKeyboardViewDelegate.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/Value.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UICollectionViewDataSource.h"
#include "platform/ui/UICollectionViewDelegateFlowLayout.h"
#include "platform/ui/UITableViewDataSource.h"
#include "platform/ui/UITableViewDelegate.h"
#include "platform/ui/UITextViewDelegate.h"
#include "platform/ui/UIViewController.h"

class DigButton;
class HeaderViewWith4DigButton;
class PopMenu;
class SendMessageToWXReq;
class UIActivityViewController;
class UIButton;
class UIControl;
class UIImage;
class UITableView;
class UIView;
class WBMessageObject;
class WXMediaMessage;
class ZavoAtTextView;
class ZavoEmojiKeyboardView;
namespace SentWords {
struct Held;
}  // namespace SentWords
namespace Likes {
struct LikedWork;
struct LikeChange;
}  // namespace Likes
namespace WorkLikes {
using Likes::LikeChange;
using Likes::LikedWork;
}  // namespace WorkLikes

class ContentViewController : public UIViewController,
                              public UITableViewDataSource,
                              public UITableViewDelegate,
                              public UICollectionViewDataSource,
                              public UICollectionViewDelegateFlowLayout,
                              public UITextViewDelegate,
                              public UIAlertViewDelegate,
                              public ActivityDelegate,
                              public BrowserDelegate,
                              public AvatarImageViewDelegate,
                              public ZavoEmojiKeyboardViewDelegate {
 public:
  static constexpr NSInteger kTextViewTag = 999;
  static constexpr std::size_t kCommentLimit = 140;
  static constexpr CGFloat kBarHeight = 44;
  static constexpr const char* kShareTitle = "这焦点、这曝光、这构图→_→";

  // Plain creation: no content object, an activity work.
  ContentViewController() = default;
  ~ContentViewController() override;

  static std::shared_ptr<ContentViewController> initWithGroupID_isCustom(const std::string& groupID, bool isCustom);
  // For openers that copy a feed work into contentObject() before the push.
  static std::shared_ptr<ContentViewController> initWithCustom(bool isCustom);

  const std::shared_ptr<ContentObject>& contentObject() const { return contentObject_; }
  void setContentObject(std::shared_ptr<ContentObject> contentObject) { contentObject_ = std::move(contentObject); }
  const std::string& groupID() const { return groupID_; }
  bool isCustom() const { return isCustom_; }

  // ---- State
  bool isComment() const { return isComment_; }
  bool iskeyBoard() const { return iskeyBoard_; }
  bool isDiged() const { return isDiged_; }
  bool isForward() const { return isForward_; }
  // Each list's pages taken and the pages the server says it has.
  int commentCurrentPage() const { return commentsPaging_.pagesTaken(); }
  int commentTotalPage() const { return commentsPaging_.totalPages(); }
  int fowardCurrentPage() const { return likersPaging_.pagesTaken(); }
  int fowardTotalPage() const { return likersPaging_.totalPages(); }
  int pageLimit() const { return commentsPaging_.limit(); }
  const std::vector<double>& tableViewCellHeight() const { return tableViewCellHeight_; }
  const std::string& toUid() const { return toUid_; }
  const std::string& toCommentId() const { return toCommentId_; }
  const std::shared_ptr<CommentObject>& tempUser() const { return tempUser_; }

  // ---- Views, each made on first use
  std::shared_ptr<UITableView> tableView();
  std::shared_ptr<HeaderViewWith4DigButton> headerView();
  std::shared_ptr<UIView> buttonPanel();
  std::shared_ptr<ZavoEmojiKeyboardView> emojiView();
  std::shared_ptr<UIActivityViewController> activityVC();
  std::shared_ptr<DigButton> commentButton() const { return commentButton_; }
  std::shared_ptr<DigButton> iLikeButton() const { return iLikeButton_; }
  std::shared_ptr<DigButton> digButton() const { return digButton_; }
  std::shared_ptr<DigButton> downButton() const { return downButton_; }
  std::shared_ptr<DigButton> likeButton() const { return likeButton_; }
  std::shared_ptr<DigButton> emojiSwitch() const { return emojiSwitch_; }
  std::shared_ptr<UIButton> sendBtn() const { return sendBtn_; }
  std::shared_ptr<UIView> replyView() const { return replyView_; }
  std::shared_ptr<ZavoAtTextView> textView() const { return textView_; }
  std::shared_ptr<UIButton> tempBtn() const { return tempBtn_; }
  // Null until the share button is first tapped.
  std::shared_ptr<PopMenu> shareMenu() const { return shareMenu_; }

  // ---- Life cycle
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void prepareData();
  void setupUI();
  void setupSubview();
  // Takes the page off the stack; a DELETESUCCEED of its work does it.
  void pop();
  // Replaces the work with the notification's object; nothing registers it.
  void getContent(const NSNotification& note);

  // ---- Tabs and paging
  void commentState(UIControl& sender);
  void forwardState(UIControl& sender);
  void digState(UIControl& sender);
  void PullDown();
  void PushUp();
  double heightForImage(const UIImage& image);

  // ---- Table, liker strip, browser, avatars, scrolling
  std::optional<NSInteger> numberOfSectionsInTableView(UITableView&) override { return 2; }
  NSInteger tableView_numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
  std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView,
                                                                   const NSIndexPath& indexPath) override;
  std::optional<CGFloat> tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) override;
  std::optional<CGFloat> tableView_heightForHeaderInSection(UITableView&, NSInteger section) override;
  std::optional<CGFloat> tableView_heightForFooterInSection(UITableView&, NSInteger) override { return 0.1; }
  std::shared_ptr<UIView> tableView_viewForHeaderInSection(UITableView&, NSInteger section) override;
  void tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  NSInteger collectionView_numberOfItemsInSection(UICollectionView&, NSInteger) override;
  std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                              const NSIndexPath& path) override;
  std::optional<CGSize> collectionView_layout_sizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&,
                                                                     const NSIndexPath&) override;
  std::optional<CGFloat> collectionView_layout_minimumInteritemSpacingForSectionAtIndex(UICollectionView&,
                                                                                       UICollectionViewLayout&,
                                                                                       NSInteger) override;

  std::vector<std::string> photoURLArrayForBrowser(BrowserView& browser) override;
  std::vector<std::shared_ptr<UIImage>> placeholderImageForBrowser(BrowserView& browser) override;
  std::optional<NSInteger> userIDForAvatarImageVIew(AvatarImageView& avatar) override;
  void userWillCilckAvatarImageView(AvatarImageView& avatar) override;

  void scrollViewDidScroll(UIScrollView& scrollView) override;
  void scrollViewDidEndDragging_willDecelerate(UIScrollView& scrollView, bool decelerate) override;
  void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;

  // ---- Input bar, comment, like, delete
  void sendComment();
  void likeGroup();
  // A like or unlike of this work the server holds, sent from any screen:
  // the page shows it (a like this page sent itself is shown already).
  void applyLike(const WorkLikes::LikeChange& change);
  // Words found held in this work's comments after their ending was unknown
  // (SentWords::observeHeld), by whichever read: the comment listed once,
  // the count as the server's, and the bar let go of the words.
  // Whether it is this work.
  bool showHeldWords(const SentWords::Held& held);
  // A like driven by a toggle's state; no control calls it.
  void forward(DigButton& sender);
  void changeKeyBoard();
  void hideButtonPanel();
  void downKeyboard();
  void keyboardWillShow(const NSNotification& note);
  void keyboardWillHide(const NSNotification& note);
  void moveInputBarWithKeyboardHeight_withDuration(CGFloat height, NSTimeInterval duration);
  bool textViewShouldBeginEditing(UITextView& textView) override;
  bool textViewShouldEndEditing(UITextView& textView) override;
  void textViewDidChange(UITextView&) override {}
  void ZavoEmojiKeyboardView_didSelectEmoji(ZavoEmojiKeyboardView&, const std::string& text) override;
  void userdidClickBackButtonForZavoEmojiKeyboardView(ZavoEmojiKeyboardView&) override;
  void alertView_clickedButtonAtIndex(UIAlertView& alertView, NSInteger buttonIndex) override;
  // Whether any composed character of the text is an emoji.
  static bool stringContainsEmoji(const std::string& text);

  // ---- Sharing
  void share();
  std::shared_ptr<WBMessageObject> messageToShare();
  std::shared_ptr<WXMediaMessage> getWXMediaMessage();
  std::shared_ptr<WXMediaMessage> getMediaMessage();
  void performActivityWithType(const std::string& type) override;
  void didClickOnCancelButton();

 private:
  std::shared_ptr<ContentViewController> self();
  ContentObject& content();
  bool isOwnWork();
  // access_token and group_id, and the read's page and limit.
  Value listParameters(const ListPaging& paging, const ListPaging::Read& read) const;
  // A list read's outcome block that first keeps the text of a refusal
  // saying the work is gone (goneText_), then hands the outcome on.
  static std::function<void(bool, const std::string&)> notingGone(
      const std::weak_ptr<ContentViewController>& weak, std::function<void(bool, const std::string&)> outcome);
  // A page of the comments or of the likers: a first page replaces the list,
  // a next one adds what is not shown yet; only each list's newest read is
  // taken. `countsLikes`: its total is the work's like count.
  void requestComments(const ListPaging::Read& read);
  void requestLikers(const ListPaging::Read& read, bool countsLikes);
  void reloadListSection();
  // The work as its like call names it.
  WorkLikes::LikedWork likedWork();
  // The signed-in user's like as the page shows it after a like: the state,
  // the user into or out of the likers, the count by one.
  void showOwnLike(bool liked);
  // The user into the likers strip when `liked` and not listed, out of it
  // when listed and not `liked`; answers whether the strip changed.
  bool showOwnLikerIn(bool liked);
  // The tab header's titles from the content object's counts, at once.
  void showCounts();
  void showCommentArea(bool comment);
  void setBarsShown(bool shown);
  void observeOnce();
  std::string analyticsPageName() const;
  // Row builders.
  std::shared_ptr<UITableViewCell> headerRow(UITableView& tableView, const NSIndexPath& indexPath);
  std::shared_ptr<UITableViewCell> photoRow(UITableView& tableView, const NSIndexPath& indexPath);
  std::shared_ptr<UITableViewCell> commentRow(UITableView& tableView, const NSIndexPath& indexPath);
  std::shared_ptr<UITableViewCell> likerStrip(UITableView& tableView, const NSIndexPath& indexPath);
  std::shared_ptr<UITableViewCell> emptyListRow(UITableView& tableView, const NSIndexPath& indexPath);
  // The text of the tab's row standing for its empty list (none before its first answer).
  std::optional<std::string> emptyListText() const;
  std::shared_ptr<UIImage> cachedPhoto(std::size_t index) const;
  // Share menu choices.
  void shareToWeibo();
  void shareToWeChat(int scene);
  void confirmDelete();
  std::shared_ptr<UIImage> firstPhotoThumbnail() const;

  std::shared_ptr<ContentObject> contentObject_;
  std::string groupID_;
  bool isCustom_ = false;

  std::vector<double> tableViewCellHeight_;
  std::vector<Value> digArray_;
  std::size_t commentLength_ = 0;
  bool iskeyBoard_ = true;
  bool isComment_ = true;
  // The comments' and the likers' first pages: answered, or failed.
  ListReadState commentsRead_;
  ListReadState likersRead_;
  // A list's read refused as the work gone, with the server's text
  // ("作品不存在"): the lists say that rather than asking to read again.
  std::optional<std::string> goneText_;
  bool isDiged_ = false;
  bool isForward_ = false;
  bool observing_ = false;
  // Each list's reads, ten a page asked.
  ListPaging commentsPaging_{10};
  ListPaging likersPaging_{10};
  std::string toUid_;
  std::string toCommentId_;
  std::shared_ptr<CommentObject> commentPeople_;
  std::shared_ptr<CommentObject> likePeople_;
  std::shared_ptr<CommentObject> tempUser_;

  std::shared_ptr<UITableView> tableView_;
  std::shared_ptr<HeaderViewWith4DigButton> headerView_;
  std::shared_ptr<UIView> buttonPanel_;
  std::shared_ptr<UIView> replyView_;
  std::shared_ptr<DigButton> emojiSwitch_;
  std::shared_ptr<UIButton> sendBtn_;
  std::shared_ptr<ZavoAtTextView> textView_;
  std::shared_ptr<DigButton> likeButton_;
  std::shared_ptr<UIButton> tempBtn_;
  std::shared_ptr<ZavoEmojiKeyboardView> emojiView_;
  std::shared_ptr<DigButton> commentButton_;
  std::shared_ptr<DigButton> iLikeButton_;
  std::shared_ptr<DigButton> digButton_;
  std::shared_ptr<DigButton> downButton_;
  std::shared_ptr<PopMenu> shareMenu_;
  std::shared_ptr<UIActivityViewController> activityVC_;
};
