#pragma once
// The compose screen, always shown modally as the root of its own navigation
// controller. Its mode decides title, placeholder, tools and what "发送" does:
// a work (up to nine photos and a text with #tags# and @names, uploaded in
// the background by PendingWork), or a comment, reply or forward sent at once.
// The text keeps to 140 UTF-16 units whichever way it is changed.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/base/model/UserObject.h"
#include "app/frame/views/BrowserDelegate.h"
#include "app/frame/views/ZavoAlertView.h"
#include "app/frame/views/ZavoEmojiKeyboardViewDelegate.h"
#include "app/publishing/SearchTableViewControllerDelegate.h"
#include "app/publishing/TopicCollectionViewDelegate.h"
#include "app/publishing/picker/ELCImagePickerControllerDelegate.h"
#include "app/publishing/picker/PickedPhotoInfo.h"
#include "platform/ui/NSIndexPath.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UICollectionViewDataSource.h"
#include "platform/ui/UICollectionViewDelegateFlowLayout.h"
#include "platform/ui/UITextViewDelegate.h"
#include "platform/ui/UIViewController.h"

class DigButton;
class TopicCollectionView;
class UIBarButtonItem;
class UICollectionView;
class UIImage;
class UIScrollView;
class UIToolbar;
class UIView;
class ZavoAtTextView;
class ZavoEmojiKeyboardView;
struct NSNotification;
namespace SentWords {
struct Held;
struct ReplyTarget;
}  // namespace SentWords

enum PublishType : long long {
  PublishTypeWork = 0,
  PublishTypeComment = 1,
  PublishTypeForward = 2,
  PublishTypeAtMeReply = 3,
};

class PublishViewController : public UIViewController,
                              public UITextViewDelegate,
                              public UICollectionViewDataSource,
                              public UICollectionViewDelegateFlowLayout,
                              public ELCImagePickerControllerDelegate,
                              public SearchTableViewControllerDelegate,
                              public TopicCollectionViewDelegate,
                              public ZavoEmojiKeyboardViewDelegate,
                              public ZavoAlertViewDelegate,
                              public UIAlertViewDelegate,
                              public BrowserDelegate {
 public:
  static constexpr long long kMostPhotos = 9;
  static constexpr CGFloat kToolbarHeight = 45;
  static constexpr CGFloat kCellSide = 90;
  static constexpr CGFloat kRowHeight = 98;
  static constexpr const char* kSavedNameFile = "savedName.txt";
  static constexpr const char* kCommentContentKey = "comment_content";
  // Asked when a work is sent while a failed one waits for "重发".
  static constexpr const char* kReplaceQuestionTitle = "上一个作品发送失败，正等待重发";
  static constexpr const char* kReplaceQuestionMessage = "发送新作品会替换它";
  static constexpr const char* kKeepFailedWork = "保留";
  static constexpr const char* kReplaceFailedWork = "替换";

  // A new work: for the square (YES, no activity id) or for the activity `actID` (NO).
  static std::shared_ptr<PublishViewController> initForPublishSquOrNot_actID(bool SQU,
                                                                           std::optional<std::string> actID);
  static std::shared_ptr<PublishViewController> initForCommentWithSourceID_toCommentID_toUID(
      const std::string& sourceID, const std::string& toCommentID, const std::string& toUID);
  static std::shared_ptr<PublishViewController> initForCommentWithSourceID_toCommentID_toUID_userName_toolAccessoryViewHidden(
      const std::string& sourceID, const std::string& toCommentID, const std::string& toUID,
      const std::string& userName, bool hidden);
  static std::shared_ptr<PublishViewController> initForAtMeWithSourceID_toCommentID_toUID(
      const std::string& sourceID, const std::string& toCommentID, const std::string& toUID);
  static std::shared_ptr<PublishViewController> initForAtMeWithSourceID_toCommentID_toUID_userName_toolAccessoryViewHidden(
      const std::string& sourceID, const std::string& toCommentID, const std::string& toUID,
      const std::string& userName, bool hidden);
  static std::shared_ptr<PublishViewController> initForForwardWithSourceID_curID(const std::string& sourceID,
                                                                               const std::string& curID);

  PublishType publishType() const { return publishType_; }
  bool SQU() const { return SQU_; }
  bool isPublishingToSquare() const { return SQU_; }
  const std::optional<std::string>& actID() const { return actID_; }
  const std::string& sourceID() const { return sourceID_; }
  const std::string& toCommentID() const { return toCommentID_; }
  const std::string& toUID() const { return toUID_; }
  const std::string& curID() const { return curID_; }
  const std::string& userNmae() const { return userNmae_; }
  const std::string& userName() const { return userNmae_; }
  // YES: a comment goes out as "回复@<userNmae> ：<text>".
  bool isCommentOtherComment() const { return isCommentOtherComment_; }
  void setIsCommentOtherComment(bool on) { isCommentOtherComment_ = on; }
  // The work whose comments a comment or reply joins (filed as a square
  // work's), read when its answer is lost: a reply to a comment names the
  // comment as its source. Without one, the source itself.
  void setCommentedWork(const std::string& groupId) { commentedWork_ = groupId; }
  bool isToolAccessoryViewHidden() const { return isToolAccessoryViewHidden_; }
  void setIsToolAccessoryViewHidden(bool hidden) { isToolAccessoryViewHidden_ = hidden; }
  const std::string& placeholder() const { return placeholder_; }

  // Picked photos in grid order (the first is the cover) and the picker's
  // records in picking order.
  const std::vector<std::shared_ptr<UIImage>>& imageArray() const { return imageArray_; }
  const std::vector<PickedPhotoInfo>& assetArray() const { return assetArray_; }
  long long imageCount() const { return imageCount_; }
  std::shared_ptr<UIImage> thumbnail() const { return thumbnail_; }
  NSRange currentRange() const { return currentRange_; }
  double keyBoardHeight() const { return keyBoardHeight_; }
  bool isShowingTopic() const { return isShowingTopic_; }
  bool isEmojiShowing() const { return isEmojiShowing_; }
  std::shared_ptr<UserObject> user() const { return user_; }
  // The form of the last comment, reply or forward.
  const Value& parameters() const { return parameters_; }

  // Views, made on first use and kept.
  std::shared_ptr<UIScrollView> scrollView();
  std::shared_ptr<ZavoAtTextView> textView();
  std::shared_ptr<UIView> accessoryView();
  std::shared_ptr<UICollectionView> imageCollectionView();
  std::shared_ptr<UIToolbar> toolbar();
  std::shared_ptr<ZavoEmojiKeyboardView> emojiView();
  std::shared_ptr<TopicCollectionView> topicView();
  std::shared_ptr<UIView> toolAccessoryView();
  std::shared_ptr<DigButton> accessoryButton();
  std::shared_ptr<UIBarButtonItem> sendItem() const { return sendItem_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void didReceiveMemoryWarning() override;

  // Navigation bar and tool bar actions.
  void send();
  void cancel();
  void pickImage();
  void atSomebody();
  void pickTopic();
  void pickEmoj();
  void pressKeyboard();
  void addCustomTopic();
  void hideKeyboard();

  // Layout that follows the text and the photos.
  CGFloat getTextViewContentHeight();
  CGFloat accessoryHeight() const;
  void layoutAccessoryView();
  void updateScrollViewContentSize();
  // Between the navigation bar and the tool bar (on the keyboard while it shows).
  void placeScrollView();
  // Scrolls the content down the text by `distance`, within what it holds.
  void scrollContentBy(CGFloat distance);

  // JPEG of at most 1,049,599 bytes: quality 1.0, then 0.1 lower each time.
  static Bytes imageCompressGreaterThan1M(const std::shared_ptr<UIImage>& image);
  // Adds the file of every pending row to `array`.
  static std::vector<std::string> checkImageWithParameter(std::vector<std::string> array);
  static void firstStepWithParameters(const Value& parameters);

  // UITextViewDelegate
  bool textView_shouldChangeTextInRange_replacementText(UITextView& textView, NSRange range,
                                                        const std::string& text) override;
  void textViewDidChange(UITextView& textView) override;
  void textViewDidBeginEditing(UITextView& textView) override;
  void scrollViewWillBeginDragging(UIScrollView& scrollView) override;

  // Photo grid
  NSInteger collectionView_numberOfItemsInSection(UICollectionView& collectionView, NSInteger section) override;
  std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                              const NSIndexPath& path) override;
  void collectionView_didSelectItemAtIndexPath(UICollectionView& collectionView, const NSIndexPath& path) override;
  std::optional<CGSize> collectionView_layout_sizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&,
                                                                     const NSIndexPath&) override;

  // Answers of the pickers and boards
  void elcImagePickerController_didFinishPickingMediaWithInfo(ELCImagePickerController& picker,
                                                              const std::vector<PickedPhotoInfo>& info) override;
  void elcImagePickerControllerDidCancel(ELCImagePickerController& picker) override;
  void SearchTableViewController_DidSelectedInfo(SearchTableViewController& picker, const Value& selectedInfo) override;
  void TopicCollectionView_didSelectTopic(TopicCollectionView& board, const std::string& topic) override;
  void TopicCollectionView_didDeselectTopic(TopicCollectionView& board, const std::string& topic) override;
  void TopicCollectionView_didCustomedTopic(TopicCollectionView& board, const std::string& topic) override;
  void ZavoEmojiKeyboardView_didSelectEmoji(ZavoEmojiKeyboardView& board, const std::string& emoji) override;
  void userdidClickBackButtonForZavoEmojiKeyboardView(ZavoEmojiKeyboardView& board) override;
  void ZavoAlertView_didClickButtonForIndex(ZavoAlertView& alertView, NSInteger index) override;
  // The question before a new work replaces one that failed: "保留" (0)
  // keeps it and the screen open, "替换" (1) sends.
  void alertView_clickedButtonAtIndex(UIAlertView& alertView, NSInteger index) override;
  // Nothing here opens the browser; it would show the picked photos.
  std::vector<std::string> photoURLArrayForBrowser(BrowserView&) override { return {}; }
  std::vector<std::shared_ptr<UIImage>> placeholderImageForBrowser(BrowserView&) override { return imageArray_; }

  // The used text height of the last change, shared by every compose screen.
  static CGFloat lastTextHeight();
  static void setLastTextHeight(CGFloat height);

 private:
  static std::shared_ptr<PublishViewController> make(PublishType type);
  void commonInit();
  void setUpNavigationItems();
  void getPersonalInfo();
  void openPhotoPicker();
  void openPreview();
  void removePhotoAt(std::size_t index);
  void photosChanged();
  void insertAtCursor(const std::string& insert, std::optional<NSRange> at = std::nullopt);
  void applyText(const std::string& text, unsigned long cursor);
  void switchInputView(const std::shared_ptr<UIView>& inputView);
  void setToolImage(std::size_t item, const std::string& imageName);
  std::shared_ptr<UIBarButtonItem> toolItem(const std::string& action) const;
  void keyboardWillShow(const NSNotification& note);
  void keyboardWillHide(const NSNotification& note);
  void keyboardWillChangeFrame(const NSNotification& note);
  void sendWork();
  // Hands the checked work to the pending-work coordinator and closes.
  void handOverWork();
  // "保留" or "替换": a failed work waits for "重发". When its last submit
  // ended unknown, the server is read first ("发送" waiting meanwhile): a
  // work it holds is published and needs no question; a read that fails too
  // sends nothing and keeps the screen.
  void askToReplaceFailedWork();
  void sendText();
  // What a comment or reply sends for `text` (a reply to a comment names
  // its author first).
  std::string textContent(const std::string& text) const;
  // The work a comment or reply joins.
  std::string commentedWork() const;
  // Whom a reply answers: its kept words come back to the same reply only.
  SentWords::ReplyTarget replyTarget() const;
  // Words of this comment or reply that did not go come back into the empty
  // field (CommentSend::offerKept).
  void offerKeptWords();
  // A comment or reply that went: the screen closes.
  void closeSent();
  // Words found held in the work's comments after their ending was unknown
  // (SentWords::observeHeld): the screen that still holds them closes
  // (true: the person has seen them go).
  bool showHeldWords(const SentWords::Held& held);
  std::string tagsFromBoard();

  PublishType publishType_ = PublishTypeWork;
  bool SQU_ = false;
  std::optional<std::string> actID_;
  std::string sourceID_;
  std::string toCommentID_;
  std::string toUID_;
  std::string curID_;
  std::optional<std::string> commentedWork_;
  std::string userNmae_;
  bool isCommentOtherComment_ = false;
  bool closedSent_ = false;
  bool isToolAccessoryViewHidden_ = false;
  std::vector<std::shared_ptr<UIImage>> imageArray_;
  std::vector<PickedPhotoInfo> assetArray_;
  long long imageCount_ = 1;
  std::shared_ptr<UIImage> thumbnail_;
  std::optional<NSIndexPath> selectedIndex_;
  NSRange currentRange_;
  double keyBoardHeight_ = 0;
  double scrollLocation_ = 0;
  bool isShowingTopic_ = false;
  bool isEmojiShowing_ = false;
  std::string placeholder_;
  std::string tags_;
  Value parameters_ = Value::object();
  std::shared_ptr<UserObject> user_;

  std::shared_ptr<UIScrollView> scrollView_;
  std::shared_ptr<ZavoAtTextView> textView_;
  std::shared_ptr<UIView> accessoryView_;
  std::shared_ptr<UICollectionView> imageCollectionView_;
  std::shared_ptr<UIToolbar> toolbar_;
  std::shared_ptr<ZavoEmojiKeyboardView> emojiView_;
  std::shared_ptr<TopicCollectionView> topicView_;
  std::shared_ptr<UIView> toolAccessoryView_;
  std::shared_ptr<DigButton> accessoryButton_;
  std::shared_ptr<UIBarButtonItem> sendItem_;
  std::vector<std::string> toolActions_;
  std::weak_ptr<UIAlertView> replaceQuestion_;
};
