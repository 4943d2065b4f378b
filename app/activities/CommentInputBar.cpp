/*
 * Runs the comment bar that rides on the keyboard. build lays a bordered panel one bar height
 * below the host's bottom edge, holding a round toggle, the @-aware field and a send button, and
 * subscribes to keyboard show and hide. Those notifications slide the panel to sit on the
 * keyboard's top edge. changeKeyBoard swaps the field's input view between the system keyboard and
 * the emoji view, which is made on first need. comment records the target work and offers kept
 * words before focusing the field; sendComment hides the panel, hands the text to onSend and then
 * clears the field. Every target and observer block holds the bar only weakly.
 */
#include "app/activities/CommentInputBar.h"

#include "app/base/util/TextCap.h"
#include "app/base/model/SquareObject.h"
#include "app/base/model/WorkTables.h"
#include "app/base/server/SentWords.h"
#include "app/frame/views/CommentSend.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/KeyboardBand.h"
#include "app/frame/views/ZavoAtTextView.h"
#include "app/frame/views/ZavoEmojiKeyboardView.h"
#include "app/people/WorkCards.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/image/UIImage.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/NSValueGeometry.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIFont.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIKeyboard.h"

namespace {

// Reply-view layout in points. The toggle sits at x 4 and is 30 wide. The field starts after it
// plus a 5-point gap, at x 39, and leaves 55 points on the right for the send button, which is 40
// wide and 45 in from the right edge.
constexpr CGFloat kToggleX = 4;
constexpr CGFloat kToggleY = 7;
constexpr CGFloat kToggleSide = 30;
constexpr CGFloat kFieldGap = 5;
constexpr CGFloat kFieldY = 4;
constexpr CGFloat kFieldHeight = 36;
constexpr CGFloat kSendRoom = 55;
constexpr CGFloat kSendWidth = 40;
constexpr CGFloat kSendInset = 45;
constexpr CGFloat kCorner = 10;
constexpr CGFloat kFontSize = 14;

// Reads the keyboard animation's duration from the note's user info; a note without that key gives
// 0.
double durationOf(const NSNotification& note) {
  const Value* duration = findKey(note.userInfo, UIKeyboardAnimationDurationUserInfoKey);
  return duration ? doubleValue(*duration) : 0;
}

}  // namespace

// Built in two steps because build calls shared_from_this and weak_from_this, and those only work
// once a shared_ptr owns the bar.
std::shared_ptr<CommentInputBar> CommentInputBar::initWithHostView(const std::shared_ptr<UIView>& hostView) {
  auto bar = std::make_shared<CommentInputBar>();
  bar->build(hostView);
  return bar;
}

// Drops every registration made under this bar, so keyboard notes stop reaching it once it goes.
CommentInputBar::~CommentInputBar() { NSNotificationCenter::defaultCenter().removeObserver(this); }

// The host is held weakly. Once it is gone, both sizes read 0, so later frames come out zero-sized
// instead of reading a dead view.
CGFloat CommentInputBar::hostHeight() const {
  const auto host = host_.lock();
  return host ? host->bounds().size.height : 0;
}

CGFloat CommentInputBar::hostWidth() const {
  const auto host = host_.lock();
  return host ? host->bounds().size.width : 0;
}

void CommentInputBar::build(const std::shared_ptr<UIView>& hostView) {
  host_ = hostView;
  const CGFloat width = hostWidth();
  // The panel starts below the host: y is host height plus one bar height, e.g. 568 + 44 = 612 on
  // a 568-point host. It stays out of view until a keyboard note lifts it.
  buttonPanel_ = UIView::initWithFrame(CGRectMake(0, hostHeight() + kBarHeight, width, kBarHeight));
  buttonPanel_->layer()->setBorderWidth(1);
  buttonPanel_->layer()->setBorderColor(UIColor::colorWithRed_green_blue_alpha(0.85, 0.85, 0.85, 1));
  replyView_ = UIView::initWithFrame(CGRectMake(0, 0, width, kBarHeight));
  replyView_->setBackgroundColor(UIColor::rgb255(240, 240, 242));
  buttonPanel_->addSubview(replyView_);

  toggle_ = DigButton::initWithFrame(CGRectMake(kToggleX, kToggleY, kToggleSide, kToggleSide));
  toggle_->setClipsToBounds(true);
  toggle_->layer()->setCornerRadius(kToggleSide / 2);
  toggle_->layer()->setBorderWidth(1);
  toggle_->layer()->setBorderColor(UIColor::clearColor());
  // A new button is not selected, so the dig status starts at 0.
  toggle_->setDigStatus(toggle_->isSelected() ? 1 : 0);
  toggle_->setImageNormal(UIImage::imageNamed("smile"));
  toggle_->setImageSelected(UIImage::imageNamed("keyboard"));
  // One weak reference serves every target and observer block below, so none of them keeps the bar
  // alive.
  const std::weak_ptr<CommentInputBar> weak = weak_from_this();
  toggle_->addTarget_action_forControlEvents(shared_from_this(), "changeKeyBoard", UIControlEventTouchUpInside,
                                             [weak](UIControl&) {
                                               if (const auto self = weak.lock()) self->changeKeyBoard();
                                             });
  replyView_->addSubview(toggle_);

  const CGFloat fieldX = kToggleX + kToggleSide + kFieldGap;
  // Field width is the host width less the send room, the toggle's x and width, and the gap. On a
  // 320-point host that is 320 - 55 - 4 - 30 - 5 = 226.
  textView_ = ZavoAtTextView::initWithFrame(
      CGRectMake(fieldX, kFieldY, width - kSendRoom - kToggleX - kToggleSide - kFieldGap, kFieldHeight));
  textView_->setDelegate(shared_from_this());
  textView_->setBackgroundColor(UIColor::whiteColor());
  textView_->setPlaceholder(kPlaceholder);
  textView_->setReturnKeyType(UIReturnKeyType::Default);
  textView_->setClipsToBounds(true);
  textView_->setFont(UIFont::systemFontOfSize(kFontSize));
  textView_->layer()->setCornerRadius(kCorner);
  textView_->setTag(kTextViewTag);
  textView_->setScrollsToTop(false);
  replyView_->addSubview(textView_);

  sendBtn_ = UIButton::buttonWithType(UIButtonType::System);
  sendBtn_->setFrame(CGRectMake(width - kSendInset, kFieldY, kSendWidth, kFieldHeight));
  sendBtn_->layer()->setMasksToBounds(true);
  sendBtn_->layer()->setCornerRadius(kCorner);
  sendBtn_->setBackgroundColor(UIColor::rgb255(49, 126, 243));
  sendBtn_->setTitle_forState(kSendTitle, UIControlStateNormal);
  sendBtn_->setTintColor(UIColor::whiteColor());
  sendBtn_->titleLabel()->setFont(UIFont::systemFontOfSize(kFontSize));
  sendBtn_->addTarget_action_forControlEvents(shared_from_this(), "sendComment", UIControlEventTouchUpInside,
                                              [weak](UIControl&) {
                                                if (const auto self = weak.lock()) self->sendComment();
                                              });
  replyView_->addSubview(sendBtn_);
  hostView->addSubview(buttonPanel_);

  auto& center = NSNotificationCenter::defaultCenter();
  // From here on, keyboard frames place the panel: show lifts it onto the keyboard, hide drops it
  // back below the host.
  center.addObserver(shared_from_this(), UIKeyboardWillShowNotification, [weak](const NSNotification& note) {
    if (const auto self = weak.lock()) self->keyboardWillShow(note);
  });
  center.addObserver(shared_from_this(), UIKeyboardWillHideNotification, [weak](const NSNotification& note) {
    if (const auto self = weak.lock()) self->keyboardWillHide(note);
  });
}

// Made once, at the host's width and 250 points high, then kept. changeKeyBoard reads both the
// view and its height through here.
std::shared_ptr<ZavoEmojiKeyboardView> CommentInputBar::emojiView() {
  if (!emojiView_) {
    emojiView_ = ZavoEmojiKeyboardView::initWithFrame(CGRectMake(0, 0, hostWidth(), kEmojiKeyboardHeight));
    emojiView_->setDeleagte(shared_from_this());
  }
  return emojiView_;
}

void CommentInputBar::comment(NSInteger workIndex, std::shared_ptr<SquareObject> work) {
  // Every open asks for the default keyboard type. The input view is left as it is.
  textView_->setKeyboardType(UIKeyboardType::Default);
  commentIndexButton_ = workIndex;
  commentWork_ = std::move(work);
  // Words of this work's comments that did not go come back into the field.
  if (commentWork_) {
    // The place is the work's group id, in the activity table or the square table, as chosen by
    // setCommentTable.
    CommentSend::offerKept(textView_, SentWords::Place::comments(WorkCards::groupID(*commentWork_),
                                                                 commentTable_ == WorkTables::kActivity));
  }
  // Focusing the field asks textViewShouldBeginEditing, which lays the tap band; the keyboard's
  // show note then lifts the panel.
  textView_->becomeFirstResponder();
}

bool CommentInputBar::textViewShouldBeginEditing(UITextView&) {
  // Whatever the text's length: the bar waits below the host and only an
  // editing brings it up.
  if (const auto host = host_.lock()) {
    const std::weak_ptr<CommentInputBar> weak = weak_from_this();
    // KeyboardBand lays tempBtn_ on the host together with the panel. A tap on it resigns the
    // field, and textViewShouldEndEditing lifts it again.
    KeyboardBand::lay(tempBtn_, host, buttonPanel_, shared_from_this(), [weak] {
      if (const auto self = weak.lock()) self->downKeyboard();
    });
  }
  return true;
}

bool CommentInputBar::textViewShouldEndEditing(UITextView&) {
  KeyboardBand::lift(tempBtn_);
  return true;
}

// Passing keyboard height plus bar height puts the panel's y at host height minus both, e.g. 568 -
// (216 + 44) = 308, so its bottom meets the keyboard's top. A note without an end frame counts as
// 0, which leaves the panel resting on the host's bottom edge.
void CommentInputBar::keyboardWillShow(const NSNotification& note) {
  const Value* frame = findKey(note.userInfo, UIKeyboardFrameEndUserInfoKey);
  const CGFloat height = frame ? NSValue::CGRectValue(*frame).size.height : 0;
  moveInputBarWithKeyboardHeight_withDuration(height + kBarHeight, durationOf(note));
}

// Height 0 puts y at the host's full height, so the panel lands just below the bottom edge, out of
// view.
void CommentInputBar::keyboardWillHide(const NSNotification& note) {
  moveInputBarWithKeyboardHeight_withDuration(0, durationOf(note));
}

void CommentInputBar::moveInputBarWithKeyboardHeight_withDuration(CGFloat height, NSTimeInterval) {
  const auto panel = buttonPanel_;
  const CGRect target = CGRectMake(0, hostHeight() - height, hostWidth(), kBarHeight);
  // The panel pointer and target frame are captured by value, so the animation still has its view
  // if the bar goes meanwhile.
  UIView::animateWithDuration_animations(kMoveDuration, [panel, target] { panel->setFrame(target); });
}

void CommentInputBar::changeKeyBoard() {
  LOG_DEBUG("chang");
  // iskeyBoard_ true means the system keyboard is in use. From there the emoji view becomes the
  // input view, and the panel is set straight above its height (568 - 250 = 318 on a 568-point
  // host). The other way, the input view is cleared so the system keyboard returns.
  const bool wasSystem = iskeyBoard_;
  iskeyBoard_ = !iskeyBoard_;
  if (wasSystem) {
    textView_->setInputView(emojiView());
    buttonPanel_->setFrame(CGRectMake(0, hostHeight() - emojiView()->frame().size.height, hostWidth(), kBarHeight));
  } else {
    textView_->setInputView(nullptr);
    textView_->setKeyboardType(UIKeyboardType::Default);
  }
  textView_->becomeFirstResponder();
  // reloadInputViews makes the swap take effect while the field is already first responder.
  textView_->reloadInputViews();
}

// Returns to the resting state: system keyboard, panel below the host, field resigned and
// iskeyBoard_ true, so the next open starts on the system keyboard.
void CommentInputBar::hideButtonPanel() {
  textView_->setInputView(nullptr);
  textView_->setKeyboardType(UIKeyboardType::Default);
  buttonPanel_->setFrame(CGRectMake(0, hostHeight() + kBarHeight, hostWidth(), kBarHeight));
  textView_->resignFirstResponder();
  iskeyBoard_ = true;
}

void CommentInputBar::downKeyboard() { textView_->resignFirstResponder(); }

void CommentInputBar::sendComment() {
  // Hiding comes first, so the keyboard goes whatever the text. An empty text stops here with
  // nothing sent and nothing cleared.
  hideButtonPanel();
  const std::string text = textView_->text();
  if (text.empty()) return;
  if (onSend_) onSend_(commentWork_, text);
  // The field is cleared only after onSend has run. A send that does not go brings its text back
  // through giveBack.
  textView_->setText("");
}

void CommentInputBar::giveBack(const SentWords::Ending& end, const std::string& text) {
  CommentSend::giveBack(textView_, end, text);
}

void CommentInputBar::letGoOf(const SentWords::Held& held) {
  // Does nothing when no work is open or the held words belong to another work's comments. The
  // field is cleared only while its text still matches them under SentWords::sameWords, so
  // anything typed since survives.
  if (!commentWork_ || !held.isCommentOn(WorkCards::groupID(*commentWork_))) return;
  if (SentWords::sameWords(textView_->text(), held.words)) textView_->setText("");
}

void CommentInputBar::ZavoEmojiKeyboardView_didSelectEmoji(ZavoEmojiKeyboardView&, const std::string& emoji) {
  const std::string text = textView_->text();
  // The cursor is clamped to the text's Text::length before splitting. The emoji goes in at the
  // cursor, and the new cursor is the old one plus the emoji's length: cursor 2 in "abc" with an
  // emoji of length 2 leaves it at 4.
  const unsigned long cursor = std::min<unsigned long>(textView_->selectedRange().location, Text::length(text));
  const std::string candidate = Text::substringToIndex(text, cursor) + emoji + Text::substringFromIndex(text, cursor);
  // A candidate over 140 is dropped whole, so an emoji never pushes the text past the limit. A
  // text that is already longer is left untouched.
  if (Text::length(candidate) > kMaxLength) return;
  textView_->setText(candidate);
  textView_->setSelectedRange(NSMakeRange(cursor + Text::length(emoji), 0));
}

void CommentInputBar::userdidClickBackButtonForZavoEmojiKeyboardView(ZavoEmojiKeyboardView&) {
  const std::string text = textView_->text();
  if (text.empty()) return;
  // TextCap::deleteBackward works out what one backspace at the cursor leaves and where the cursor
  // goes; no result means there is nothing to delete.
  const auto deletion = TextCap::deleteBackward(text, textView_->selectedRange().location);
  if (!deletion) return;
  textView_->setText(deletion->text);
  textView_->setSelectedRange(NSMakeRange(deletion->cursor, 0));
  // Called by hand because setting the text in code does not fire the delegate's change callback.
  textViewDidChange(*textView_);
}

bool CommentInputBar::stringContainsEmoji(const std::string& text) {
  bool found = false;
  // Walks composed characters one at a time. Returning !found stops the walk at the first match.
  Text::enumerateComposedCharacterSequences(text, [&found](const std::string& character, NSRange) {
    const std::u16string units = Text::toUTF16(character);
    if (units.empty()) return true;
    const char16_t high = units[0];
    // A surrogate pair is decoded to its code point. High 0xD83D and low 0xDE00 give 0x3D * 0x400
    // + 0x200 + 0x10000 = 0x1F600, which falls in the checked range.
    if (high >= 0xD800 && high <= 0xDBFF) {
      if (units.size() > 1) {
        const char16_t low = units[1];
        const long code = ((high - 0xD800) * 0x400) + (low - 0xDC00) + 0x10000;
        if (code >= 0x1D000 && code <= 0x1F77F) found = true;
      }
    } else if (units.size() > 1) {
      if (units[1] == 0x20E3) found = true;
    } else if ((high >= 0x2100 && high <= 0x27FF) || (high >= 0x2B05 && high <= 0x2B07) ||
               (high >= 0x2934 && high <= 0x2935) || (high >= 0x3297 && high <= 0x3299) || high == 0x00A9 ||
               high == 0x00AE || high == 0x303D || high == 0x3030 || high == 0x2B55 || high == 0x2B1C ||
               high == 0x2B1B || high == 0x2B50) {
      found = true;
    }
    return !found;
  });
  return found;
}
