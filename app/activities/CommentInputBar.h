#pragma once
// The comment input that rides on the keyboard: a 44-point bar with a toggle
// between the system keyboard and the emoji keyboard, an @-aware text field
// and a send button. It waits below the host view's bottom edge until a
// keyboard shows. The host opens it for one work (`comment`, with the work's
// record, so a reload of the host's list meanwhile never moves the comment to
// another work), and is handed that work and the text on send (`onSend`,
// after the bar is hidden); the bar clears the field afterwards, and the host
// puts the text back with `giveBack` when the comment does not go. Words of
// a work's comments that did not go (kept for the person: CommentSend) come
// back into the empty field when it opens for that work. Editing
// begins for a text of any length, so one typed past 140 characters can
// still be shortened, cleared or sent; the emoji keyboard never makes a text
// longer than 140.
//
//   bar_ = CommentInputBar::initWithHostView(view());
//   bar_->setOnSend([weak](const std::shared_ptr<SquareObject>& work, const std::string& text) { ... });
//   ... a work's comment button: bar_->comment(sender.tag(), workAt(sender.tag()));

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/base/model/WorkTables.h"
#include "app/frame/views/ZavoEmojiKeyboardViewDelegate.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/UITextViewDelegate.h"
#include "platform/ui/UITypes.h"

namespace SentWords {
struct Ending;
struct Held;
}  // namespace SentWords
class DigButton;
class SquareObject;
class UIButton;
class UIView;
class ZavoAtTextView;
class ZavoEmojiKeyboardView;

class CommentInputBar : public UITextViewDelegate,
                        public ZavoEmojiKeyboardViewDelegate,
                        public std::enable_shared_from_this<CommentInputBar> {
 public:
  static constexpr CGFloat kBarHeight = 44;
  static constexpr CGFloat kEmojiKeyboardHeight = 250;
  static constexpr NSUInteger kMaxLength = 140;
  static constexpr NSTimeInterval kMoveDuration = 0.35;
  static constexpr const char* kPlaceholder = "发表评论。。。";
  static constexpr const char* kSendTitle = "发送";
  static constexpr NSInteger kTextViewTag = 999;

  using SendBlock = std::function<void(const std::shared_ptr<SquareObject>& work, const std::string& text)>;

  // Builds the bar and adds its panel to `hostView` below its bottom edge;
  // observes the keyboard until the bar goes.
  static std::shared_ptr<CommentInputBar> initWithHostView(const std::shared_ptr<UIView>& hostView);
  CommentInputBar() = default;
  ~CommentInputBar() override;

  void setOnSend(SendBlock block) { onSend_ = std::move(block); }

  // Opens the system keyboard for `work`, shown at `workIndex` of the list.
  void comment(NSInteger workIndex, std::shared_ptr<SquareObject> work);
  // The table the host files its works' comments under (WorkTables::kSquare
  // unless told), which names the comments kept words go back to.
  void setCommentTable(std::string table) { commentTable_ = std::move(table); }
  // Puts the text of a comment that did not go back in the field, unless
  // something new has been typed there since (CommentSend::giveBack).
  void giveBack(const SentWords::Ending& end, const std::string& text);
  // Words found held in a work's comments after their ending was unknown
  // (SentWords::observeHeld): the field is cleared when it still holds them
  // for that work.
  void letGoOf(const SentWords::Held& held);
  // Hides the bar; a non-empty text goes to onSend, then the field is cleared.
  void sendComment();
  void changeKeyBoard();
  void hideButtonPanel();
  void downKeyboard();
  void moveInputBarWithKeyboardHeight_withDuration(CGFloat height, NSTimeInterval duration);
  void keyboardWillShow(const NSNotification& note);
  void keyboardWillHide(const NSNotification& note);

  bool textViewShouldBeginEditing(UITextView& textView) override;
  bool textViewShouldEndEditing(UITextView& textView) override;
  void textViewDidChange(UITextView&) override {}
  void ZavoEmojiKeyboardView_didSelectEmoji(ZavoEmojiKeyboardView& keyboard, const std::string& text) override;
  void userdidClickBackButtonForZavoEmojiKeyboardView(ZavoEmojiKeyboardView& keyboard) override;

  // YES when a composed character of `text` is an emoji (pictographs, keycaps,
  // the symbol ranges the emoji keyboard offers).
  static bool stringContainsEmoji(const std::string& text);

  const std::shared_ptr<UIView>& buttonPanel() const { return buttonPanel_; }
  const std::shared_ptr<UIView>& replyView() const { return replyView_; }
  const std::shared_ptr<DigButton>& keyboardToggle() const { return toggle_; }
  const std::shared_ptr<ZavoAtTextView>& textView() const { return textView_; }
  const std::shared_ptr<UIButton>& sendBtn() const { return sendBtn_; }
  std::shared_ptr<ZavoEmojiKeyboardView> emojiView();
  const std::shared_ptr<UIButton>& tempBtn() const { return tempBtn_; }
  bool iskeyBoard() const { return iskeyBoard_; }
  NSInteger commentIndexButton() const { return commentIndexButton_; }
  const std::shared_ptr<SquareObject>& commentWork() const { return commentWork_; }

 private:
  void build(const std::shared_ptr<UIView>& hostView);
  CGFloat hostHeight() const;
  CGFloat hostWidth() const;

  std::weak_ptr<UIView> host_;
  std::shared_ptr<UIView> buttonPanel_;
  std::shared_ptr<UIView> replyView_;
  std::shared_ptr<DigButton> toggle_;
  std::shared_ptr<ZavoAtTextView> textView_;
  std::shared_ptr<UIButton> sendBtn_;
  std::shared_ptr<ZavoEmojiKeyboardView> emojiView_;
  std::shared_ptr<UIButton> tempBtn_;
  bool iskeyBoard_ = true;
  NSInteger commentIndexButton_ = 0;
  std::shared_ptr<SquareObject> commentWork_;
  std::string commentTable_ = WorkTables::kSquare;
  SendBlock onSend_;
};
