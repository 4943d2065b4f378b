// The detail page's input bar: the comment field with its emoji keyboard,
// sending a comment, the like button, and deleting the work.

#include <algorithm>

#include "app/base/model/WorkTables.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/server/WritesInFlight.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Alert.h"
#include "app/base/util/CountText.h"
#include "app/base/util/TextCap.h"
#include "app/frame/views/CommentSend.h"
#include "app/frame/views/DeleteItem.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/WaitingControl.h"
#include "app/frame/views/ZavoAtTextView.h"
#include "app/frame/views/ZavoEmojiKeyboardView.h"
#include "app/works/ContentViewController.h"
#include "app/works/HeaderViewWith4DigButton.h"
#include "app/works/WorkLikes.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/image/UIImage.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/NSValueGeometry.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIFont.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"

namespace {

// Builds a control action that captures the page only weakly, so the action stored on the page's
// own buttons holds no strong reference back to the page; a tap after the page is gone runs
// nothing.
template <class Page>
UIControl::Action on(const std::shared_ptr<Page>& page, void (Page::*op)()) {
  const std::weak_ptr<Page> weak = page;
  return [weak, op](UIControl&) {
    if (const auto target = weak.lock()) ((*target).*op)();
  };
}

// A UTF-16 high surrogate (0xD800 to 0xDBFF) is the first unit of a pair that encodes a code point
// above 0xFFFF.
bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// Classifies one composed character given in UTF-16 units: a surrogate pair by its decoded code
// point, any other multi-unit sequence by its second unit, and a single unit by the listed values;
// an empty sequence is not an emoji.
bool isEmojiSequence(const std::u16string& sequence) {
  if (sequence.empty()) return false;
  const char16_t first = sequence[0];
  if (isHighSurrogate(first)) {
    // A high surrogate with no unit after it cannot be decoded, so it counts as no emoji.
    if (sequence.size() < 2) return false;
    // Standard UTF-16 pair decoding, e.g. 0xD83D then 0xDE00 gives 0x3D*0x400 + 0x200 + 0x10000 =
    // 0x1F600, which falls inside the accepted range.
    const char32_t code = ((first - 0xD800) * 0x400) + (sequence[1] - 0xDC00) + 0x10000;
    return code >= 0x1D000 && code <= 0x1F77F;
  }
  // For a non-surrogate first unit followed by more units, only a second unit of 0x20E3 makes it
  // an emoji; the first unit's value is not checked.
  if (sequence.size() > 1) return sequence[1] == 0x20E3;
  // A lone unit is an emoji only when it falls in one of these ranges or equals one of these
  // single values.
  return (first >= 0x2100 && first <= 0x27FF) || (first >= 0x2B05 && first <= 0x2B07) ||
         (first >= 0x2934 && first <= 0x2935) || (first >= 0x3297 && first <= 0x3299) || first == 0x00A9 ||
         first == 0x00AE || first == 0x303D || first == 0x3030 || first == 0x2B55 || first == 0x2B1C ||
         first == 0x2B1B || first == 0x2B50;
}

}  // namespace

// ---- The bar

std::shared_ptr<UIView> ContentViewController::buttonPanel() {
  // Built once: the first call also creates replyView_, emojiSwitch_, sendBtn_, textView_,
  // likeButton_ and tempBtn_, which the other input-bar methods use directly, so it must have run
  // before any of them.
  if (buttonPanel_) return buttonPanel_;
  // Sized from the view's bounds at the first call; the bar sits at the bottom, e.g. a view 667
  // high puts it at y 623 with kBarHeight 44.
  const CGFloat width = view()->bounds().size.width;
  const CGFloat height = view()->bounds().size.height;
  buttonPanel_ = std::make_shared<UIView>(CGRectMake(0, height - kBarHeight, width, kBarHeight));
  buttonPanel_->layer()->setBorderWidth(1);
  buttonPanel_->layer()->setBorderColor(UIColor::colorWithWhite_alpha(0.85, 1));

  // replyView_ and likeButton_ both cover the whole bar; showCommentArea shows exactly one of
  // them.
  replyView_ = std::make_shared<UIView>(CGRectMake(0, 0, width, kBarHeight));
  replyView_->setBackgroundColor(UIColor::rgb255(240, 240, 242));
  buttonPanel_->addSubview(replyView_);

  // The selected image marks the emoji keyboard as active; hideButtonPanel puts its dig status
  // back to 0.
  emojiSwitch_ = DigButton::initWithFrame(CGRectMake(4, 7, 30, 30));
  emojiSwitch_->layer()->setCornerRadius(15);
  emojiSwitch_->layer()->setBorderWidth(1);
  emojiSwitch_->layer()->setBorderColor(UIColor::clearColor());
  emojiSwitch_->setImage_forState(UIImage::imageNamed("smile2"), UIControlStateNormal);
  emojiSwitch_->setImage_forState(UIImage::imageNamed("keyboard"), UIControlStateSelected);
  emojiSwitch_->addTarget_action_forControlEvents(self(), "changeKeyBoard", UIControlEventTouchUpInside,
                                                  on(self(), &ContentViewController::changeKeyBoard));
  replyView_->addSubview(emojiSwitch_);

  sendBtn_ = UIButton::buttonWithType(UIButtonType::System);
  // Laid out from the bar's width: the switch spans x 4 to 34, the field x 39 to width-55 and this
  // button x width-45 to width-5.
  sendBtn_->setFrame(CGRectMake(width - 45, 4, 40, 36));
  sendBtn_->layer()->setCornerRadius(10);
  sendBtn_->setBackgroundColor(UIColor::rgb255(49, 126, 243));
  sendBtn_->setTitle_forState("发送", UIControlStateNormal);
  sendBtn_->setTitleColor_forState(UIColor::whiteColor(), UIControlStateNormal);
  sendBtn_->titleLabel()->setFont(UIFont::systemFontOfSize(14));
  sendBtn_->addTarget_action_forControlEvents(self(), "sendComment", UIControlEventTouchUpInside,
                                              on(self(), &ContentViewController::sendComment));
  replyView_->addSubview(sendBtn_);

  textView_ = ZavoAtTextView::initWithFrame(CGRectMake(39, 4, width - 94, 36));
  textView_->setBackgroundColor(UIColor::whiteColor());
  textView_->setPlaceholder("发表评论。。。");
  textView_->setReturnKeyType(UIReturnKeyType::Default);
  textView_->setClipsToBounds(true);
  textView_->setFont(UIFont::systemFontOfSize(14));
  textView_->layer()->setCornerRadius(10);
  textView_->setTag(kTextViewTag);
  // The page as delegate makes textViewShouldBeginEditing and textViewShouldEndEditing add and
  // remove tempBtn_.
  textView_->setDelegate(self());
  replyView_->addSubview(textView_);

  // Hidden at first, so a new bar shows the comment field until showCommentArea(false) swaps them.
  likeButton_ = DigButton::initWithFrame(CGRectMake(0, 0, width, kBarHeight));
  likeButton_->layer()->setBorderWidth(2);
  likeButton_->layer()->setBorderColor(UIColor::grayColor());
  likeButton_->layer()->setCornerRadius(10);
  likeButton_->setImage_forState(UIImage::imageNamed("button_05"), UIControlStateNormal);
  likeButton_->setImage_forState(UIImage::imageNamed("button_10"), UIControlStateSelected);
  likeButton_->setBackgroundColor(UIColor::whiteColor());
  likeButton_->setHidden(true);
  likeButton_->addTarget_action_forControlEvents(self(), "likeGroup", UIControlEventTouchUpInside,
                                                 on(self(), &ContentViewController::likeGroup));
  buttonPanel_->addSubview(likeButton_);

  // A clear catcher 200 high starting 64 down, not added to any view here: editing adds it over
  // the page and a tap on it ends editing.
  tempBtn_ = UIButton::buttonWithType(UIButtonType::Custom);
  tempBtn_->setFrame(CGRectMake(0, 64, width, 200));
  tempBtn_->setBackgroundColor(UIColor::clearColor());
  tempBtn_->addTarget_action_forControlEvents(self(), "downKeyboard", UIControlEventTouchUpInside,
                                              on(self(), &ContentViewController::downKeyboard));
  return buttonPanel_;
}

// Creates the bar if needed; on the likers tab the like button takes its state from the content
// object's isDiged and is tied to the work's like item through WaitingControl, just as likeGroup
// does when a call starts.
void ContentViewController::showCommentArea(bool comment) {
  buttonPanel();
  replyView_->setHidden(!comment);
  likeButton_->setHidden(comment);
  if (comment) return;
  likeButton_->setDigStatus(content().isDiged ? 1 : 0);
  WaitingControl::follow(*likeButton_, WorkLikes::item(likedWork()));
}

// Created on first use at 250 high; changeKeyBoard sets it as the field's input view and places
// the bar from its height.
std::shared_ptr<ZavoEmojiKeyboardView> ContentViewController::emojiView() {
  if (emojiView_) return emojiView_;
  emojiView_ = ZavoEmojiKeyboardView::initWithFrame(CGRectMake(0, 0, view()->bounds().size.width, 250));
  emojiView_->setDeleagte(self());
  return emojiView_;
}

// ---- Keyboards

void ContentViewController::keyboardWillShow(const NSNotification& note) {
  // A missing frame counts as a keyboard 0 high. The bar ends up just above the keyboard: a
  // 216-high keyboard gives 260, so the bar spans from the view's height minus 260 down to minus
  // 216.
  const Value* frame = findKey(note.userInfo, UIKeyboardFrameEndUserInfoKey);
  const Value* duration = findKey(note.userInfo, UIKeyboardAnimationDurationUserInfoKey);
  const CGFloat height = frame ? NSValue::CGRectValue(*frame).size.height : 0;
  moveInputBarWithKeyboardHeight_withDuration(height + kBarHeight, duration ? duration->get<double>() : 0);
}

// Height 0 puts the bar's top at the view's bottom edge, which takes it out of sight while the
// keyboard goes.
void ContentViewController::keyboardWillHide(const NSNotification& note) {
  const Value* duration = findKey(note.userInfo, UIKeyboardAnimationDurationUserInfoKey);
  moveInputBarWithKeyboardHeight_withDuration(0, duration ? duration->get<double>() : 0);
}

void ContentViewController::moveInputBarWithKeyboardHeight_withDuration(CGFloat height, NSTimeInterval duration) {
  const CGRect bounds = view()->bounds();
  const auto panel = buttonPanel();
  // The block reads the bounds and the panel captured just before, so the animation moves only the
  // bar's vertical position.
  UIView::animateWithDuration_animations(duration, [&] {
    panel->setFrame(CGRectMake(0, bounds.size.height - height, bounds.size.width, kBarHeight));
  });
}

bool ContentViewController::textViewShouldBeginEditing(UITextView&) {
  // Whatever the text's length: one typed past the limit can still be
  // shortened or cleared, not only sent.
  view()->addSubview(tempBtn_);
  // tempBtn_ was just added on top; bringing the bar to the front keeps the send button and the
  // field above the catcher.
  view()->bringSubviewToFront(buttonPanel());
  return true;
}

bool ContentViewController::textViewShouldEndEditing(UITextView&) {
  // Pairs with the add in textViewShouldBeginEditing, so the catcher is present only while
  // editing.
  tempBtn_->removeFromSuperview();
  return true;
}

// iskeyBoard_ YES means the system keyboard is the field's input; each call flips it and swaps the
// input view to match.
void ContentViewController::changeKeyBoard() {
  const bool wasSystem = iskeyBoard_;
  iskeyBoard_ = !iskeyBoard_;
  if (wasSystem) {
    textView_->setInputView(emojiView());
    auto frame = buttonPanel()->frame();
    // Places the bar's top at the view's height minus the emoji keyboard's, e.g. 667 - 250 = 417.
    frame.origin.y = view()->bounds().size.height - emojiView()->frame().size.height;
    buttonPanel()->setFrame(frame);
  } else {
    textView_->setInputView(nullptr);
    textView_->setKeyboardType(UIKeyboardType::Default);
  }
  // The field is made first responder and its input views are reloaded so that the swapped
  // keyboard shows at once, even while the field is already editing.
  textView_->becomeFirstResponder();
  textView_->reloadInputViews();
}

// Returns the field to the system keyboard and parks the bar a full bar's height below the view,
// so the next changeKeyBoard starts from the system keyboard again.
void ContentViewController::hideButtonPanel() {
  textView_->setInputView(nullptr);
  textView_->setKeyboardType(UIKeyboardType::Default);
  auto frame = buttonPanel()->frame();
  frame.origin.y = view()->bounds().size.height + kBarHeight;
  buttonPanel()->setFrame(frame);
  textView_->resignFirstResponder();
  iskeyBoard_ = true;
  emojiSwitch_->setDigStatus(0);
}

void ContentViewController::downKeyboard() { textView_->resignFirstResponder(); }

// ---- Emoji keyboard

void ContentViewController::ZavoEmojiKeyboardView_didSelectEmoji(ZavoEmojiKeyboardView&, const std::string& text) {
  const std::u16string current = Text::toUTF16(textView_->text());
  // The cursor is clamped to the text's UTF-16 length, so an insertion point past the end appends
  // instead.
  const std::size_t at = std::min<std::size_t>(textView_->selectedRange().location, current.size());
  const std::u16string emoji = Text::toUTF16(text);
  const std::u16string changed = current.substr(0, at) + emoji + current.substr(at);
  // The limit counts UTF-16 units, so a surrogate-pair emoji counts as two: 139 units plus such an
  // emoji makes 141 and the tap is dropped.
  if (changed.size() > kCommentLimit) return;
  textView_->setText(Text::fromUTF16(changed));
  textView_->setSelectedRange(NSMakeRange(at + emoji.size(), 0));
}

void ContentViewController::userdidClickBackButtonForZavoEmojiKeyboardView(ZavoEmojiKeyboardView&) {
  // When TextCap answers with no deletion, the field and the cursor are left untouched.
  const auto deletion = TextCap::deleteBackward(textView_->text(), textView_->selectedRange().location);
  if (!deletion) return;
  textView_->setText(deletion->text);
  textView_->setSelectedRange(NSMakeRange(deletion->cursor, 0));
  // Called the same way typing would call it, so an emoji deletion takes the same path as a typed
  // change.
  textViewDidChange(*textView_);
}

bool ContentViewController::stringContainsEmoji(const std::string& text) {
  bool found = false;
  // The callback answers !found, so the enumeration can stop at the first emoji; found holds what
  // the last checked sequence gave.
  Text::enumerateComposedCharacterSequences(text, [&found](const std::string& character, NSRange) {
    found = isEmojiSequence(Text::toUTF16(character));
    return !found;
  });
  return found;
}

// ---- Comment

void ContentViewController::sendComment() {
  // The bar is hidden first, so even an empty field just ends editing and sends nothing.
  hideButtonPanel();
  const std::string text = textView_->text();
  if (text.empty()) return;
  const ContentObject& work = content();
  // The comment is addressed to the work itself: its appRowID as to_comment_id and its author as
  // to_uid, with each missing optional sent as "".
  Value parameters = {{PreferenceKeys::kAccessToken, SignedInAccount::token()},
                      {"content", text},
                      {"source_id", work.groupID.value_or("")},
                      {"to_comment_id", work.appRowID.value_or("")},
                      {"to_uid", work.user ? work.user->user_id.value_or("") : std::string()}};
  const std::weak_ptr<ContentViewController> weak = self();
  // The field is cleared before the answer arrives; giveBack can put the words back when the
  // comment did not go.
  textView_->setText("");
  // An activity work's comments live under the activity table: filed under
  // the square table they would never show in the activity's comment list.
  if (isCustom_) {
    parameters["source_table"] = WorkTables::kSquare;
    parameters["if_share_feed"] = "0";
  } else {
    parameters["source_table"] = WorkTables::kActivity;
  }
  CommentSend::send(parameters, sendBtn_, [weak, text](const SentWords::Ending& end) {
    // The server's confirmation, when it answered; a refusal or a failure
    // has shown its toast.
    if (end.held) Alert::showAlert(end.text);
    const auto page = weak.lock();
    if (!page) return;
    // Words that did not go come back to the field, unless new ones are
    // being typed, and the bar that holds them comes back into view.
    CommentSend::giveBack(page->textView_, end, text);
    // When the comment did not go, the hidden bar is shown again with its words; in either case
    // the page then switches to the comments tab, as a tap on its button would.
    if (!end.held) page->setBarsShown(true);
    page->commentState(*page->commentButton());
  });
}

bool ContentViewController::showHeldWords(const SentWords::Held& held) {
  ContentObject& work = content();
  // Returns false for another work's comment, so the caller can keep looking for the page it
  // belongs to.
  if (!held.isCommentOn(work.groupID.value_or(""))) return false;
  // Once, whether or not the page's own read listed it; before the page's
  // first read has answered, that read shows it.
  if (commentsRead_.isAnswered() || commentsRead_.hasFailed()) CommentSend::showInPlace(work.commentArray, held);
  // Takes the server's total when the held words carry one, and otherwise keeps the page's own
  // count.
  if (held.totalCount) work.commentCount = *held.totalCount;
  showCounts();
  // The field is cleared only while it still shows the same words, so anything typed since is
  // kept.
  if (textView_ && SentWords::sameWords(textView_->text(), held.words)) textView_->setText("");
  // Only the comments tab lists comments; while the likers tab is open, the next switch to
  // comments shows the change.
  if (isComment_) reloadListSection();
  return true;
}

// ---- Like

WorkLikes::LikedWork ContentViewController::likedWork() {
  const ContentObject& work = content();
  // The last field is YES for an activity work (isCustom_ NO); forward names the work with NO
  // instead.
  return {work.appRowID.value_or(""), work.groupID.value_or(""), !isCustom_};
}

// No change when the strip already matches, e.g. liked and listed. An entry with no user never
// matches, and an unlike removes every entry carrying the user's id.
bool ContentViewController::showOwnLikerIn(bool liked) {
  auto& likers = content().likeArray;
  const std::string me = SignedInAccount::userId().value_or("");
  const auto mine = [&me](const std::shared_ptr<CommentObject>& liker) {
    return liker && liker->user && liker->user->user_id.value_or("") == me;
  };
  const bool listed = std::any_of(likers.begin(), likers.end(), mine);
  if (liked == listed) return false;
  // The strip is read from the server: it may list the user already, or no
  // longer, when it was read while the like's call was out.
  if (liked) {
    likers.push_back(tempUser_);
  } else {
    std::erase_if(likers, mine);
  }
  return true;
}

// The count moves by one and the flag follows even when showOwnLikerIn found the strip already in
// step.
void ContentViewController::showOwnLike(bool liked) {
  ContentObject& work = content();
  showOwnLikerIn(liked);
  // The like count follows the like (never below 0).
  work.likeCount = CountText::adding(work.likeCount, liked ? 1 : -1);
  work.isDiged = liked;
}

void ContentViewController::applyLike(const WorkLikes::LikeChange& change) {
  // Ignores changes that name another work.
  if (!change.concerns(likedWork())) return;
  ContentObject& work = content();
  bool changed = false;
  // The page's own like has shown itself already: only a change made
  // elsewhere moves the count and the strip.
  if (work.isDiged != change.liked) {
    showOwnLike(change.liked);
    changed = true;
  } else if (showOwnLikerIn(change.liked)) {
    changed = true;
  }
  // A count sent with the change overrides the count worked out locally.
  if (change.count && CountText::digits(work.likeCount) != change.count) {
    work.likeCount = change.count;
    changed = true;
  }
  if (!changed) return;
  if (likeButton_) likeButton_->setDigStatus(work.isDiged ? 1 : 0);
  reloadListSection();
  showCounts();
}

void ContentViewController::likeGroup() {
  ContentObject& work = content();
  // The state the tap asks for is read from the button, which shows it already.
  const bool liked = likeButton_->digStatus() == 1;
  // One call at a time for the work: the button takes no taps until the
  // answer, and a button of the same work elsewhere asks nothing meanwhile.
  auto ticket = WritesInFlight::begin(WorkLikes::item(likedWork()));
  if (!ticket) {
    // Another call for this work is still out, so the button is set back to the other state and
    // nothing is sent.
    likeButton_->setDigStatus(liked ? 0 : 1);
    return;
  }
  // Snapshots taken before the optimistic change, so the page can be restored when the server does
  // not hold the like.
  auto likersBefore = work.likeArray;
  const auto countBefore = work.likeCount;
  const bool likedBefore = work.isDiged;
  // The page shows the like at once and reconciles it when the answer comes.
  showOwnLike(liked);
  reloadListSection();
  showCounts();
  WaitingControl::follow(*likeButton_, WorkLikes::item(likedWork()));
  const Value parameters = {{PreferenceKeys::kAccessToken, SignedInAccount::token()},
                            {"feed_id", work.appRowID.value_or("")}};
  const std::weak_ptr<ContentViewController> weak = self();
  const auto answered = [ticket, weak, liked, likedBefore, countBefore, likersBefore = std::move(likersBefore),
                         named = likedWork()](bool success, const std::string& text) {
    WorkLikes::settle(ticket, success, text, liked, named,
                      [weak, likedBefore, countBefore, likersBefore](const WorkLikes::Settled& end) {
                        const auto page = weak.lock();
                        if (!page) return;
                        ContentObject& shown = page->content();
                        if (!end.held) {
                          // The server holds what the page showed before the tap.
                          shown.likeArray = likersBefore;
                          shown.likeCount = countBefore;
                          shown.isDiged = likedBefore;
                        }
                        // The server's own state wins over both the optimistic value and the
                        // restored one, and its count is used only when it sends one.
                        if (end.server) {
                          shown.isDiged = end.server->liked;
                          if (end.server->likeCount) shown.likeCount = end.server->likeCount;
                        }
                        // The call's end has given the button back.
                        page->likeButton_->setDigStatus(shown.isDiged ? 1 : 0);
                        page->reloadListSection();
                        page->showCounts();
                      });
  };
  // The act follows the asked-for state; the call used follows the work's kind, square or
  // activity.
  const std::string act = liked ? "add_digg" : "del_digg";
  if (isCustom_) {
    PublicMethod::likeAGruopWithParameters_aAct_responseBlock(parameters, act, answered);
  } else {
    PublicMethod::likeAActivityGruopWithParameters_aAct_responseBlock(parameters, act, answered);
  }
}

void ContentViewController::forward(DigButton& sender) {
  const bool liked = sender.digStatus() == 1;
  // Liked through the square's call, as a square work.
  const WorkLikes::LikedWork named{content().appRowID.value_or(""), content().groupID.value_or(""), false};
  auto ticket = WritesInFlight::begin(WorkLikes::item(named));
  if (!ticket) {
    sender.setDigStatus(liked ? 0 : 1);
    return;
  }
  const Value parameters = {{PreferenceKeys::kAccessToken, SignedInAccount::token()},
                            {"feed_id", content().appRowID.value_or("")}};
  const std::weak_ptr<ContentViewController> weak = self();
  PublicMethod::likeAGruopWithParameters_aAct_responseBlock(
      parameters, liked ? "add_digg" : "del_digg",
      [ticket, weak, liked, named](bool success, const std::string& text) {
        // Only isDiged_ changes here, never the content object or the bar: it takes the server's
        // state when given, the asked-for state when held, and stays as it was otherwise.
        WorkLikes::settle(ticket, success, text, liked, named, [weak, liked](const WorkLikes::Settled& end) {
          const auto page = weak.lock();
          if (!page) return;
          if (end.server) {
            page->isDiged_ = end.server->liked;
          } else if (end.held) {
            page->isDiged_ = liked;
          }
        });
      });
}

// ---- Delete

void ContentViewController::confirmDelete() {
  // Index 0 is the cancel button and the confirm button follows it.
  const auto alert = UIAlertView::initWithTitle_message_delegate_cancelButtonTitle_otherButtonTitles(
      "", " 确认删除？", self(), std::string("取消"), {"确认"});
  alert->setTintColor(UIColor::rgb255(255, 0, 0));
  alert->show();
}

void ContentViewController::alertView_clickedButtonAtIndex(UIAlertView&, NSInteger buttonIndex) {
  // Any index other than cancel sends the deletion for the work's group id and row id, with the
  // flag set for an activity work.
  if (buttonIndex == 0) return;
  const ContentObject& work = content();
  DeleteItem::sendDeletion(work.groupID.value_or(""), work.appRowID.value_or(""), !isCustom_);
}
