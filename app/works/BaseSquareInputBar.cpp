/*
 * Runs the comment bar: a panel holding an emoji/keyboard toggle, a text view and a send button.
 * buttonPanel builds the panel once and leaves it below the view until editing begins. Keyboard
 * notifications move the panel so it sits on the keyboard. changeKeyBoard swaps the system
 * keyboard for the emoji keyboard by setting the text view's input view, and iskeyBoard_ tracks
 * which of the two comes next. The emoji keyboard inserts and deletes at the cursor in UTF-16
 * units, within kMaxCommentLength.
 */
#include "app/works/BaseSquareViewController.h"

#include "app/base/util/TextCap.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/KeyboardBand.h"
#include "app/frame/views/ZavoAtTextView.h"
#include "app/frame/views/ZavoEmojiKeyboardView.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/Text.h"
#include "platform/image/UIImage.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/NSValueGeometry.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIFont.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UILabel.h"

namespace {

constexpr double kBarAnimationDuration = 0.35;
constexpr CGFloat kEmojiKeyboardHeight = 250;

// A high surrogate is the first unit of a character above U+FFFF in UTF-16.
bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// Tests a single UTF-16 unit against the listed ranges and values; any unit not listed is not
// counted as emoji.
bool isEmojiUnit(char16_t unit) {
  if (unit >= 0x2100 && unit <= 0x27FF) return true;
  if (unit >= 0x2B05 && unit <= 0x2B07) return true;
  if (unit >= 0x3297 && unit <= 0x3299) return true;
  switch (unit) {
    case 0x2934:
    case 0x2935:
    case 0x3030:
    case 0x303D:
    case 0x2B1B:
    case 0x2B1C:
    case 0x2B50:
    case 0x2B55:
    case 0x00A9:
    case 0x00AE:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Builds the panel on the first call and returns the same one afterwards. The other bar methods
// call it first, so textView_ and sendBtn_ exist before they are used.
std::shared_ptr<UIView> BaseSquareViewController::buttonPanel() {
  if (buttonPanel_) return buttonPanel_;
  const CGRect bounds = view()->bounds();
  const CGFloat width = bounds.size.width;
  const CGFloat height = bounds.size.height;
  const auto self = std::static_pointer_cast<BaseSquareViewController>(shared_from_this());
  const auto weak = weakSelf();

  // Starts at y = view height + bar height, wholly below the screen, until a keyboard moves it up.
  buttonPanel_ = UIView::initWithFrame(CGRectMake(0, height + kInputBarHeight, width, kInputBarHeight));
  buttonPanel_->layer()->setBorderWidth(1);
  buttonPanel_->layer()->setBorderColor(UIColor::colorWithRed_green_blue_alpha(0.85, 0.85, 0.85, 1));

  replyView_ = UIView::initWithFrame(CGRectMake(0, 0, width, kInputBarHeight));
  replyView_->setBackgroundColor(UIColor::rgb255(240, 240, 242));
  buttonPanel_->addSubview(replyView_);

  const auto toggle = DigButton::buttonWithType(UIButtonType::Custom);
  toggle->setFrame(CGRectMake(4, 7, 30, 30));
  toggle->setClipsToBounds(true);
  toggle->layer()->setCornerRadius(15);
  toggle->layer()->setBorderWidth(1);
  toggle->layer()->setBorderColor(UIColor::clearColor());
  toggle->setDigStatus(toggle->isSelected() ? 1 : 0);
  toggle->setImage_forState(UIImage::imageNamed("smile2"), UIControlStateNormal);
  toggle->setImage_forState(UIImage::imageNamed("keyboard"), UIControlStateSelected);
  // Both targets hold a weak pointer, so a tap after the controller is gone does nothing.
  toggle->addTarget_action_forControlEvents(self, "changeKeyBoard", UIControlEventTouchUpInside, [weak](UIControl&) {
    if (const auto s = weak.lock()) s->changeKeyBoard();
  });
  emojiToggle_ = toggle;
  replyView_->addSubview(toggle);

  sendBtn_ = UIButton::buttonWithType(UIButtonType::System);
  sendBtn_->setFrame(CGRectMake(width - 45, 4, 40, 36));
  sendBtn_->layer()->setCornerRadius(10);
  sendBtn_->setClipsToBounds(true);
  sendBtn_->setBackgroundColor(UIColor::rgb255(49, 126, 243));
  sendBtn_->setTitle_forState("发送", UIControlStateNormal);
  sendBtn_->setTintColor(UIColor::whiteColor());
  sendBtn_->titleLabel()->setFont(UIFont::systemFontOfSize(14));
  sendBtn_->addTarget_action_forControlEvents(self, "sendComment", UIControlEventTouchUpInside, [weak](UIControl&) {
    if (const auto s = weak.lock()) s->sendComment();
  });
  replyView_->addSubview(sendBtn_);

  // Lays the bar out left to right: the toggle at x 4–34, the text view from 39 and the send
  // button at width − 45. On a 375-point view the text view is 375 − 55 − 39 = 281 wide and ends
  // at 320, ten points before the button.
  const CGFloat toggleRight = 4 + 30;
  textView_ = ZavoAtTextView::initWithFrame(CGRectMake(toggleRight + 5, 4, width - 55 - toggleRight - 5, 36));
  textView_->setDelegate(self);
  textView_->setBackgroundColor(UIColor::whiteColor());
  textView_->setPlaceholder("发表评论。。。");
  textView_->setReturnKeyType(UIReturnKeyType::Default);
  textView_->setClipsToBounds(true);
  textView_->setFont(UIFont::systemFontOfSize(14));
  textView_->layer()->setCornerRadius(10);
  textView_->setTag(999);
  replyView_->addSubview(textView_);
  return buttonPanel_;
}

// Makes the emoji keyboard once, as wide as the view, with this controller as its delegate.
std::shared_ptr<ZavoEmojiKeyboardView> BaseSquareViewController::emojiView() {
  if (emojiView_) return emojiView_;
  emojiView_ = ZavoEmojiKeyboardView::initWithFrame(CGRectMake(0, 0, view()->bounds().size.width, 250));
  emojiView_->setDeleagte(std::static_pointer_cast<BaseSquareViewController>(shared_from_this()));
  return emojiView_;
}

// Toggles between the system keyboard and the emoji keyboard; iskeyBoard_ true means the system
// keyboard was in use.
void BaseSquareViewController::changeKeyBoard() {
  const bool wasSystemKeyboard = iskeyBoard_;
  iskeyBoard_ = !iskeyBoard_;
  buttonPanel();
  const CGRect bounds = view()->bounds();
  if (wasSystemKeyboard) {
    const auto keyboard = emojiView();
    textView_->setInputView(keyboard);
    // The bar is placed here on the emoji keyboard's top edge, using 250 points when the
    // keyboard's frame has no height.
    const CGFloat keyboardHeight = keyboard->frame().size.height > 0 ? keyboard->frame().size.height
                                                                      : kEmojiKeyboardHeight;
    buttonPanel_->setFrame(
        CGRectMake(0, bounds.size.height - keyboardHeight, bounds.size.width, kInputBarHeight));
  } else {
    textView_->setInputView(nullptr);
    textView_->setKeyboardType(UIKeyboardType::Default);
  }
  textView_->becomeFirstResponder();
  // reloadInputViews makes the swap take effect while the text view stays first responder.
  textView_->reloadInputViews();
}

// Resets the bar after sending: system keyboard, bar below the screen, keyboard dismissed. The
// next toggle tap then goes to the emoji keyboard again.
void BaseSquareViewController::hideButtonPanel() {
  buttonPanel();
  textView_->setInputView(nullptr);
  textView_->setKeyboardType(UIKeyboardType::Default);
  const CGRect bounds = view()->bounds();
  buttonPanel_->setFrame(CGRectMake(0, bounds.size.height + kInputBarHeight, bounds.size.width, kInputBarHeight));
  textView_->resignFirstResponder();
  iskeyBoard_ = true;
}

void BaseSquareViewController::downKeyboard() {
  if (textView_) textView_->resignFirstResponder();
}

void BaseSquareViewController::keyboardWillShow(const NSNotification& note) {
  const Value* frame = findKey(note.userInfo, UIKeyboardFrameEndUserInfoKey);
  const Value* duration = findKey(note.userInfo, UIKeyboardAnimationDurationUserInfoKey);
  const CGFloat height = frame ? NSValue::CGRectValue(*frame).size.height : 0;
  // Puts the bar's bottom edge on the keyboard's top edge: y = view height − (keyboard height +
  // bar height). A missing frame counts as height 0.
  moveInputBarWithKeyboardHeight_withDuration(height + kInputBarHeight, duration ? doubleValue(*duration) : 0);
}

void BaseSquareViewController::keyboardWillHide(const NSNotification& note) {
  const Value* duration = findKey(note.userInfo, UIKeyboardAnimationDurationUserInfoKey);
  // Height 0 puts the bar's top on the view's bottom edge, just out of sight.
  moveInputBarWithKeyboardHeight_withDuration(0, duration ? doubleValue(*duration) : 0);
}

// Ignores the notification's duration; the bar always moves in 0.35 s, and only its y depends on
// height.
void BaseSquareViewController::moveInputBarWithKeyboardHeight_withDuration(double height, double) {
  const auto panel = buttonPanel();
  const CGRect bounds = view()->bounds();
  const CGRect target = CGRectMake(0, bounds.size.height - height, bounds.size.width, kInputBarHeight);
  const std::weak_ptr<UIView> weakPanel = panel;
  UIView::animateWithDuration_animations(kBarAnimationDuration, [weakPanel, target] {
    if (const auto bar = weakPanel.lock()) bar->setFrame(target);
  });
}

bool BaseSquareViewController::textViewShouldBeginEditing(UITextView&) {
  // Editing always begins, whatever the text's length: the bar waits below
  // the screen and only an editing brings it up, so a refusal would leave a
  // long text out of reach for good, with no way to shorten, clear or send it.
  const auto weak = weakSelf();
  // KeyboardBand lays tempBtn_ over the view together with the panel; its callback only dismisses
  // the keyboard, through a weak pointer.
  KeyboardBand::lay(tempBtn_, view(), buttonPanel(), shared_from_this(), [weak] {
    if (const auto s = weak.lock()) s->downKeyboard();
  });
  return true;
}

bool BaseSquareViewController::textViewShouldEndEditing(UITextView&) {
  // Editing always ends, and the band is lifted again.
  KeyboardBand::lift(tempBtn_);
  return true;
}

// Inserts the chosen emoji at the cursor, counting in UTF-16 units. For example, "ab" with the
// cursor at 1 and a two-unit emoji becomes a, emoji, b, with the cursor at 3.
void BaseSquareViewController::ZavoEmojiKeyboardView_didSelectEmoji(ZavoEmojiKeyboardView&, const std::string& emoji) {
  if (!textView_) return;
  const std::u16string text = Text::toUTF16(textView_->text());
  // A cursor past the end is clamped to the end of the text.
  const std::size_t cursor = std::min<std::size_t>(textView_->selectedRange().location, text.size());
  const std::u16string inserted = Text::toUTF16(emoji);
  const std::u16string updated = text.substr(0, cursor) + inserted + text.substr(cursor);
  // An insert that would take the text past kMaxCommentLength units is dropped whole, leaving the
  // text unchanged.
  if (updated.size() > static_cast<std::size_t>(kMaxCommentLength)) return;
  textView_->setText(Text::fromUTF16(updated));
  textView_->setSelectedRange(NSMakeRange(cursor + inserted.size(), 0));
}

void BaseSquareViewController::userdidClickBackButtonForZavoEmojiKeyboardView(ZavoEmojiKeyboardView&) {
  if (!textView_) return;
  // TextCap works out what to remove before the cursor, and returns nothing when there is nothing
  // to delete.
  const auto deletion = TextCap::deleteBackward(textView_->text(), textView_->selectedRange().location);
  if (!deletion) return;
  textView_->setText(deletion->text);
  textView_->setSelectedRange(NSMakeRange(deletion->cursor, 0));
  // The change handler is called by hand so this deletion is handled like one that was typed.
  textViewDidChange(*textView_);
}

// Returns true at the first composed character that counts as emoji. The ranges index into text in
// UTF-16 units.
bool BaseSquareViewController::stringContainsEmoji(const std::u16string& text) {
  bool found = false;
  Text::enumerateComposedCharacterSequences(Text::fromUTF16(text), [&](const std::string&, NSRange range) {
    // Empty or out-of-range sequences are skipped, and returning true moves on to the next.
    if (range.location + range.length > text.size() || range.length == 0) return true;
    const char16_t first = text[range.location];
    const std::size_t length = range.length;
    if (isHighSurrogate(first)) {
      if (length >= 2) {
        const char16_t low = text[range.location + 1];
        // Decodes the surrogate pair. For the units D83D and DE00: 0x10000 + (0x3D << 10) + 0x200
        // = 0x1F600, which falls inside the tested 0x1D000–0x1F77F range.
        const char32_t point = 0x10000 + ((static_cast<char32_t>(first) - 0xD800) << 10) + (low - 0xDC00);
        found = point >= 0x1D000 && point <= 0x1F77F;
      }
    } else if (length >= 2) {
      // Any other two-unit sequence counts only when its second unit is the combining keycap mark
      // U+20E3.
      found = text[range.location + 1] == 0x20E3;
    } else {
      found = isEmojiUnit(first);
    }
    // Returning false once an emoji is found stops the enumeration, so found keeps its true value.
    return !found;
  });
  return found;
}
