#pragma once
// Every comment on one work, page by page (ten a page), with an input bar at
// the bottom edge for writing a comment or answering one: emoji toggle, an
// @-aware text field and a send button. The bar rides on top of the keyboard.
//
//   auto comments = CommentViewController::init();
//   comments->setContentObject(content);      // reads groupID, appRowID, user
//   comments->setActivitySeed(isActivityWork);
//   comments->setTitle("评论");
//   navigation->pushViewController_animated(comments, true);

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/base/model/CommentObject.h"
#include "app/base/model/ContentObject.h"
#include "app/frame/views/AvatarImageViewDelegate.h"
#include "app/frame/views/ListPaging.h"
#include "app/frame/views/ListReadState.h"
#include "app/frame/views/ZavoEmojiKeyboardViewDelegate.h"
#include "platform/ui/UITableViewDataSource.h"
#include "platform/ui/UITableViewDelegate.h"
#include "platform/ui/UITextViewDelegate.h"
#include "platform/ui/UIViewController.h"

class NSNotification;
namespace SentWords {
struct Held;
}  // namespace SentWords
class UIButton;
class UITableView;
class UIView;
class ZavoAtTextView;
class ZavoEmojiKeyboardView;
class DigButton;

class CommentViewController : public UIViewController,
                              public UITableViewDataSource,
                              public UITableViewDelegate,
                              public UITextViewDelegate,
                              public ZavoEmojiKeyboardViewDelegate,
                              public AvatarImageViewDelegate {
 public:
  static constexpr int kPageLimit = 10;
  static constexpr NSUInteger kMaxEditableLength = 140;
  static constexpr NSInteger kTextViewTag = 999;
  static constexpr CGFloat kBarHeight = 44;
  static constexpr const char* kCommentCellIdentifier = "avatarContentCell";
  static constexpr const char* kPlainCellIdentifier = "cell";
  static constexpr const char* kEmptyText = "谈谈感觉^_^";
  static constexpr const char* kPlaceholder = "发表评论。。。";

  static std::shared_ptr<CommentViewController> init();
  CommentViewController();
  ~CommentViewController() override;

  const std::shared_ptr<ContentObject>& contentObject() const { return contentObject_; }
  void setContentObject(std::shared_ptr<ContentObject> contentObject) { contentObject_ = std::move(contentObject); }
  bool isActivitySeed() const { return activitySeed_; }
  void setActivitySeed(bool activitySeed) { activitySeed_ = activitySeed; }

  // nullopt until the first page request has prepared the list.
  const std::optional<std::vector<std::shared_ptr<CommentObject>>>& commentArray() const { return commentArray_; }
  // The pages taken, the pages the server says there are, the size asked.
  int commentCurrentPage() const { return paging_.pagesTaken(); }
  int commentTotalPage() const { return paging_.totalPages(); }
  int pageLimit() const { return paging_.limit(); }
  const std::shared_ptr<CommentObject>& commentPeople() const { return commentPeople_; }
  const std::string& toUid() const { return toUid_; }
  const std::string& toCommentId() const { return toCommentId_; }
  bool iskeyBoard() const { return iskeyBoard_; }

  // Views, each made on first use.
  std::shared_ptr<UITableView> tableView();
  std::shared_ptr<UIView> buttonPanel();
  std::shared_ptr<UIView> replyView();
  std::shared_ptr<ZavoAtTextView> textView();
  std::shared_ptr<UIButton> sendBtn();
  std::shared_ptr<DigButton> emojiButton();
  std::shared_ptr<ZavoEmojiKeyboardView> emojiView();
  // Only while the text field is being edited.
  std::shared_ptr<UIButton> tempBtn() const { return tempBtn_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void PullDown();
  void PushUp();
  void sendComment();
  // Words found held in this work's comments after their ending was unknown
  // (SentWords::observeHeld): listed first, once, and gone from the bar.
  // Whether it is this work.
  bool showHeldWords(const SentWords::Held& held);
  void changeKeyBoard();
  void hideButtonPanel();
  void downKeyboard();
  void keyboardWillShow(const NSNotification& notification);
  void keyboardWillHide(const NSNotification& notification);
  void pop();

  // Whether a text holds an emoji, by the platform's old character ranges.
  static bool stringContainsEmoji(const std::u16string& text);

  // ---- Table
  NSInteger tableView_numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
  std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView,
                                                                   const NSIndexPath& indexPath) override;
  std::optional<CGFloat> tableView_heightForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
  std::optional<CGFloat> tableView_heightForHeaderInSection(UITableView& tableView, NSInteger section) override;
  std::optional<CGFloat> tableView_heightForFooterInSection(UITableView& tableView, NSInteger section) override;
  void tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void scrollViewDidScroll(UIScrollView& scrollView) override;

  // ---- Text field
  bool textViewShouldBeginEditing(UITextView& textView) override;
  bool textViewShouldEndEditing(UITextView& textView) override;

  // ---- Emoji keyboard
  void ZavoEmojiKeyboardView_didSelectEmoji(ZavoEmojiKeyboardView& keyboard, const std::string& text) override;
  void userdidClickBackButtonForZavoEmojiKeyboardView(ZavoEmojiKeyboardView& keyboard) override;

  // ---- Avatars
  std::optional<NSInteger> userIDForAvatarImageVIew(AvatarImageView& avatar) override;
  void userWillCilckAvatarImageView(AvatarImageView& avatar) override;

 private:
  std::weak_ptr<CommentViewController> weakSelf();
  std::string pageName() const;
  void requestPage(const ListPaging::Read& read);
  CGRect restingBarFrame();

  std::shared_ptr<ContentObject> contentObject_;
  bool activitySeed_ = false;
  std::optional<std::vector<std::shared_ptr<CommentObject>>> commentArray_;
  // The first page: an empty list says "谈谈感觉^_^" only once the server said so.
  ListReadState commentsRead_;
  // Ten a page asked; only the newest read is taken.
  ListPaging paging_{kPageLimit};
  std::shared_ptr<CommentObject> commentPeople_;
  std::string toUid_;
  std::string toCommentId_;
  bool iskeyBoard_ = true;

  std::shared_ptr<UITableView> tableView_;
  std::shared_ptr<UIView> buttonPanel_;
  std::shared_ptr<UIView> replyView_;
  std::shared_ptr<ZavoAtTextView> textView_;
  std::shared_ptr<UIButton> sendBtn_;
  std::shared_ptr<DigButton> emojiButton_;
  std::shared_ptr<ZavoEmojiKeyboardView> emojiView_;
  std::shared_ptr<UIButton> tempBtn_;
};
