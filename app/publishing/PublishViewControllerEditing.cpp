// The compose screen's text: the 140-unit limit, inserts at the cursor
// (emoji, tags, mentions), the input views behind the tool bar, the keyboard
// and cancelling.

#include <algorithm>

#include "app/frame/views/CommentSend.h"
#include "app/frame/views/ZavoAtTextView.h"
#include "app/frame/views/ZavoEmojiKeyboardView.h"
#include "app/publishing/ComposeTextRules.h"
#include "app/publishing/PublishViewController.h"
#include "app/publishing/SearchTableViewController.h"
#include "app/publishing/TopicCollectionView.h"
#include "app/base/util/SafeStringForKey.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/foundation/Text.h"
#include "platform/ui/NSValueGeometry.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIToolbar.h"

namespace {

// Turns the weak handle captured by the animation blocks back into the compose screen. It is empty
// once the screen is gone, so a late block does nothing.
std::shared_ptr<PublishViewController> selfOf(const std::weak_ptr<UIViewController>& weak) {
  return std::static_pointer_cast<PublishViewController>(weak.lock());
}

// Top edge of the scroll view. The keyboard arithmetic subtracts it from the view height.
constexpr CGFloat kNavigationBottom = 64;
// Padding added to the text view's used height to get its content height.
constexpr CGFloat kTextExtra = 15;
// From the end of the text to the photo area.
constexpr CGFloat kPhotoGap = 60;
// How far the content scrolls when a new line would fall under the keyboard.
constexpr CGFloat kLineStep = 19;
constexpr CGFloat kInitialTextHeight = 20;

// One height for every compose screen (a function-local static), starting at 20. textViewDidChange
// compares the new used height with it to notice an added line, so a new screen starts from the
// previous screen's last value.
CGFloat& sharedTextHeight() {
  static CGFloat height = kInitialTextHeight;
  return height;
}

// Animation length from the notification, or the keyboard's default when the key is absent.
double keyboardDuration(const NSNotification& note) {
  const Value* duration = findKey(note.userInfo, UIKeyboardAnimationDurationUserInfoKey);
  return duration ? doubleValue(*duration) : UIKeyboard::kAnimationDuration;
}

// Where the keyboard will end, or a zero rectangle when the key is absent.
CGRect keyboardEndFrame(const NSNotification& note) {
  const Value* frame = findKey(note.userInfo, UIKeyboardFrameEndUserInfoKey);
  return frame ? NSValue::CGRectValue(*frame) : CGRectZero;
}

}  // namespace

CGFloat PublishViewController::lastTextHeight() { return sharedTextHeight(); }
void PublishViewController::setLastTextHeight(CGFloat height) { sharedTextHeight() = height; }

// ---- Following the text

CGFloat PublishViewController::getTextViewContentHeight() { return textView()->usedRect().size.height + kTextExtra; }

// Example: used height 40 gives content height 55, so the text view is 115 tall and a work's photo
// area starts at y 115. Only a work has a photo area; other modes stop after sizing the text.
void PublishViewController::layoutAccessoryView() {
  // The text view ends where the photo area starts, so neither lies over the other.
  const CGFloat textBottom = getTextViewContentHeight() + kPhotoGap;
  CGRect text = textView()->frame();
  text.size.height = textBottom;
  textView()->setFrame(text);
  if (publishType_ != PublishTypeWork) return;
  const CGFloat height = accessoryHeight();
  CGRect frame = accessoryView()->frame();
  frame.origin.y = textBottom;
  frame.size.height = height;
  accessoryView()->setFrame(frame);
  CGRect grid = imageCollectionView()->frame();
  grid.size.height = height;
  imageCollectionView()->setFrame(grid);
}

// Needs text, photos and a 120 margin. When that fits, the content is one point taller than the
// view so the list can still be dragged, and dragging hides the keyboard. Example: view 568, text
// 115, photos 98 gives 333, so the content is 569.
void PublishViewController::updateScrollViewContentSize() {
  const CGSize size = view()->bounds().size;
  const CGFloat photos = publishType_ == PublishTypeWork ? accessoryView()->frame().size.height : 0;
  const CGFloat needed = textView()->frame().size.height + photos + 120;
  scrollView()->setContentSize(needed > size.height ? CGSizeMake(size.width, needed)
                                                     : CGSizeMake(size.width, size.height + 1));
}

// The height is clamped at 0 in case the tool bar sits above the navigation bar's bottom.
void PublishViewController::placeScrollView() {
  const CGFloat width = view()->bounds().size.width;
  const CGFloat bottom = toolbar()->frame().origin.y;
  scrollView()->setFrame(CGRectMake(0, kNavigationBottom, width, std::max<CGFloat>(0, bottom - kNavigationBottom)));
}

// The offset stays within 0 and content height minus shown height. Example: content 569, shown
// 400, offset 160, distance 19 gives 179, clamped to 169. The weak capture lets the animation skip
// a scroll view that is already gone.
void PublishViewController::scrollContentBy(CGFloat distance) {
  const auto scroll = scrollView();
  const CGFloat shown = scroll->bounds().size.height;
  const CGFloat most = std::max<CGFloat>(0, scroll->contentSize().height - shown);
  const CGFloat y = std::clamp<CGFloat>(scroll->contentOffset().y + distance, 0, most);
  const std::weak_ptr<UIScrollView> weak = scroll;
  UIView::animateWithDuration_animations(UIKeyboard::kAnimationDuration, [weak, y] {
    if (const auto view = weak.lock()) view->setContentOffset(CGPointMake(view->contentOffset().x, y));
  });
}

// The rules return nothing when the change fits, and the view applies it. Otherwise the typed
// change is refused and any limited text is set directly. textViewDidChange is called by hand so
// the layout, the recorded cursor and the send button follow.
bool PublishViewController::textView_shouldChangeTextInRange_replacementText(UITextView& textView, NSRange range,
                                                                             const std::string& text) {
  const auto limited = ComposeTextRules::limitTypedChange(textView.text(), range, text);
  if (!limited) return true;
  if (*limited != textView.text()) {
    textView.setText(*limited);
    textViewDidChange(textView);
  }
  return false;
}

// Any path that went past 140 units is cut here, including addCustomTopic. The cursor goes back to
// the position recorded at the previous change, capped at the new length. Forwarding leaves the
// send button as it is.
void PublishViewController::textViewDidChange(UITextView& textView) {
  const std::string text = textView.text();
  if (Text::length(text) > ComposeTextRules::kMaxLength) {
    textView.setText(ComposeTextRules::cutToLimit(text));
    const unsigned long length = Text::length(textView.text());
    textView.setSelectedRange({std::min(currentRange_.location, length), 0});
  }
  currentRange_ = textView.selectedRange();
  if (publishType_ != PublishTypeForward && sendItem_) sendItem_->setEnabled(!textView.text().empty());

  // Read before the layout changes, for the new-line check below.
  const CGFloat used = textView.usedRect().size.height;
  layoutAccessoryView();
  updateScrollViewContentSize();

  if (used > lastTextHeight()) {
    LOG_DEBUG("next line");
    // A new line that would go under the keyboard brings the text up a line.
    const auto scroll = scrollView();
    // The text's bottom measured within the visible part of the list. The extra scroll happens
    // only while the keyboard is up.
    const CGFloat textBottom = getTextViewContentHeight() - scroll->contentOffset().y;
    if (keyBoardHeight_ > 0 && textBottom > scroll->bounds().size.height) scrollContentBy(kLineStep);
  }
  setLastTextHeight(used);
}

// Sets the text and the cursor together, then runs the change handling so the limit, layout and
// scrolling apply as after typing.
void PublishViewController::applyText(const std::string& text, unsigned long cursor) {
  textView()->setText(text);
  textView()->setSelectedRange({cursor, 0});
  textViewDidChange(*textView());
}

// Inserts at the given range (kept from before a picker took focus) or at the current selection.
// When the rules return nothing, the text stays as it is.
void PublishViewController::insertAtCursor(const std::string& insert, std::optional<NSRange> at) {
  const NSRange selection = at.value_or(textView()->selectedRange());
  const auto edit = ComposeTextRules::insertAtCursor(textView()->text(), selection.location, insert);
  if (!edit) return;
  applyText(edit->text, edit->cursor);
}

// ---- Emoji board

void PublishViewController::ZavoEmojiKeyboardView_didSelectEmoji(ZavoEmojiKeyboardView&, const std::string& emoji) {
  insertAtCursor(emoji);
}

// The emoji board's back key deletes before the cursor, using the same rules. When they return
// nothing, the text is left unchanged.
void PublishViewController::userdidClickBackButtonForZavoEmojiKeyboardView(ZavoEmojiKeyboardView&) {
  const auto edit = ComposeTextRules::deleteBackward(textView()->text(), textView()->selectedRange().location);
  if (!edit) return;
  applyText(edit->text, edit->cursor);
}

// ---- Tag board

void PublishViewController::TopicCollectionView_didSelectTopic(TopicCollectionView&, const std::string& topic) {
  // The trailing space separates the tag from the next word.
  insertAtCursor(topic + " ");
}

void PublishViewController::TopicCollectionView_didCustomedTopic(TopicCollectionView&, const std::string& topic) {
  insertAtCursor(topic + " ");
}

// Only the first occurrence is removed. The text is set directly, so the layout and the send
// button are not updated here.
void PublishViewController::TopicCollectionView_didDeselectTopic(TopicCollectionView&, const std::string& topic) {
  textView()->setText(ComposeTextRules::removeFirstTag(textView()->text(), topic));
}

// Works in UTF-16 units, the same unit as the cursor location, which is capped at the length.
// Example: "ab" with the cursor at 2 becomes "ab ## ", and cursor 4 sits between the two marks so
// the typed tag goes inside them. pickTopic then toggles the tag board.
void PublishViewController::addCustomTopic() {
  const std::u16string units = Text::toUTF16(textView()->text());
  const unsigned long at = std::min<unsigned long>(textView()->selectedRange().location, units.size());
  const std::u16string result = units.substr(0, at) + u" ## " + units.substr(at);
  // Unlike the other inserts this one is not held to the limit first; the
  // change handling cuts the text back to 140 units.
  applyText(Text::fromUTF16(result), at + 2);
  pickTopic();
}

// ---- Person picker

void PublishViewController::atSomebody() {
  // The cursor is saved before the picker takes focus, so the mention lands where the cursor was.
  currentRange_ = textView()->selectedRange();
  const auto picker = SearchTableViewController::initWithStyle(UITableViewStyle::Plain);
  // This screen answers the picker: SearchTableViewController_DidSelectedInfo dismisses it and
  // inserts the name.
  picker->setDeleagte(std::static_pointer_cast<PublishViewController>(shared_from_this()));
  picker->setTitle("@联系人");
  const auto wrapper = UINavigationController::initWithRootViewController(picker);
  // Presented from the navigation controller when there is one, otherwise from this screen.
  if (const auto navigation = navigationController()) {
    navigation->presentViewController_animated_completion(wrapper, true);
  } else {
    presentViewController_animated_completion(wrapper, true);
  }
}

void PublishViewController::SearchTableViewController_DidSelectedInfo(SearchTableViewController&,
                                                                     const Value& selectedInfo) {
  dismissViewControllerAnimated_completion(true);
  const std::string mention = "@" + SafeStringForKey::safeStringForKey(selectedInfo, "title");
  if (textView()->text().empty()) {
    textView()->setText("");
    textView()->setTextColor(UIColor::blackColor());
  }
  insertAtCursor(mention + " ", currentRange_);
}

// ---- Input views and the tool bar

void PublishViewController::switchInputView(const std::shared_ptr<UIView>& inputView) {
  // Resigning and then regaining focus makes the new input view take effect. nullptr brings back
  // the system keyboard.
  textView()->resignFirstResponder();
  textView()->setInputView(inputView);
  textView()->becomeFirstResponder();
}

// In a work, tool items 2, 3 and 4 are tag, emoji and keyboard. Coming from the emoji board, the
// tag board opens even when the toggle turned off. Otherwise the system keyboard returns and the
// tag item shows "#" again.
void PublishViewController::pickTopic() {
  isShowingTopic_ = !isShowingTopic_;
  setToolImage(3, "smile2");
  setToolImage(4, "2");
  setToolImage(2, "keyboard");
  isEmojiShowing_ = false;
  if (isShowingTopic_ || textView()->inputView() == emojiView_) {
    switchInputView(topicView());
  } else {
    setToolImage(2, "#");
    switchInputView(nullptr);
  }
}

// The emoji item is 3 in a work and 1 otherwise. While the tag board is the input view, this opens
// the emoji board whatever the toggle says.
void PublishViewController::pickEmoj() {
  const bool work = publishType_ == PublishTypeWork;
  const std::size_t emojiItem = work ? 3 : 1;
  isEmojiShowing_ = !isEmojiShowing_;
  if (work) setToolImage(4, "2");
  if (isEmojiShowing_ || (topicView_ && textView()->inputView() == topicView_)) {
    setToolImage(emojiItem, "keyboard");
    if (work) setToolImage(2, "#");
    switchInputView(emojiView());
  } else {
    setToolImage(emojiItem, "smile2");
    switchInputView(nullptr);
  }
}

// The keyboard item is 4 in a work and 2 otherwise. Its icon is "1" after hiding and "2" after
// showing.
void PublishViewController::pressKeyboard() {
  const std::size_t keyboardItem = publishType_ == PublishTypeWork ? 4 : 2;
  if (textView()->isFirstResponder()) {
    setToolImage(keyboardItem, "1");
    hideKeyboard();
  } else {
    setToolImage(keyboardItem, "2");
    textView()->becomeFirstResponder();
  }
  LOG_DEBUG("NSHomeDirectory:{}", NSHomeDirectory());
}

void PublishViewController::hideKeyboard() {
  if (textView()->isFirstResponder()) textView()->resignFirstResponder();
}

// ---- Keyboard

void PublishViewController::textViewDidBeginEditing(UITextView& textView) {
  // Records where the touch landed (the y of the last gesture recognizer in the view), capped at
  // the content height, for keyboardWillShow. With no recognizers it is 0.
  double location = 0;
  const auto& recognizers = textView.gestureRecognizers();
  if (!recognizers.empty()) location = recognizers.back()->locationInView(view()).y;
  scrollLocation_ = std::min<double>(location, getTextViewContentHeight());
}

void PublishViewController::keyboardWillShow(const NSNotification& note) {
  keyBoardHeight_ = keyboardEndFrame(note).size.height;
  const CGFloat height = view()->bounds().size.height;
  // Negative when the touched point and the keyboard do not fit below the navigation bar. Example:
  // view 568, touch 400, keyboard 216 gives -102, so the content scrolls by 102.
  const double top = height - kNavigationBottom - scrollLocation_ - keyBoardHeight_ + 10;
  if (top >= 0) return;
  // The place touched comes up above the keyboard: the content scrolls, and
  // the list stays below the navigation bar, where all of it can be reached.
  scrollContentBy(static_cast<CGFloat>(-top));
}

void PublishViewController::keyboardWillHide(const NSNotification& note) {
  // Cleared first so textViewDidChange stops scrolling for new lines.
  keyBoardHeight_ = 0;
  const std::weak_ptr<UIViewController> weak = weak_from_this();
  UIView::animateWithDuration_animations(keyboardDuration(note), [weak] {
    if (const auto self = selfOf(weak)) {
      self->placeScrollView();
      self->updateScrollViewContentSize();
    }
  });
}

void PublishViewController::keyboardWillChangeFrame(const NSNotification& note) {
  const CGFloat keyboardTop = keyboardEndFrame(note).origin.y;
  const auto bar = toolbar();
  // Built on the first frame change and never added to the screen.
  const auto accessory = toolAccessoryView();
  const std::weak_ptr<UIViewController> weak = weak_from_this();
  // The tool bar rides on the keyboard's top edge, and the accessory sits 85 above it. Example:
  // keyboard top 352 puts the bar at y 307 and the accessory at 267.
  UIView::animateWithDuration_animations(keyboardDuration(note), [weak, bar, accessory, keyboardTop] {
    CGRect frame = bar->frame();
    frame.origin.y = keyboardTop - kToolbarHeight;
    bar->setFrame(frame);
    CGRect accessoryFrame = accessory->frame();
    accessoryFrame.origin.y = keyboardTop - 85;
    accessory->setFrame(accessoryFrame);
    // The list ends on the tool bar, so nothing it holds lies under the bar or the keyboard.
    if (const auto self = selfOf(weak)) self->placeScrollView();
  });
}

// Dragging hides the keyboard, and the system keyboard returns on the next focus.
void PublishViewController::scrollViewWillBeginDragging(UIScrollView&) {
  hideKeyboard();
  textView()->setInputView(nullptr);
}

// ---- Cancelling

void PublishViewController::cancel() {
  // Asks before leaving. ZavoAlertView_didClickButtonForIndex acts only on button 1.
  hideKeyboard();
  const auto alert = ZavoAlertView::initWithMessage("放弃编辑?");
  alert->setAlertViewDelegate(std::static_pointer_cast<PublishViewController>(shared_from_this()));
  alert->showAlert();
}

void PublishViewController::ZavoAlertView_didClickButtonForIndex(ZavoAlertView&, NSInteger index) {
  // Any other button keeps the screen and its text.
  if (index != 1) return;
  // Given up: words of a comment that did not go are the person's no more.
  CommentSend::letGoOfKept(textView());
  // Dismissing from the navigation controller closes the whole modal stack.
  if (const auto navigation = navigationController()) {
    navigation->dismissViewControllerAnimated_completion(true);
  } else {
    dismissViewControllerAnimated_completion(true);
  }
}
