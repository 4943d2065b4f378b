/*
 * Implements the text view's side of UITextInput, its layout and its link taps. Every text change
 * reaches textStorageDidChange, which patches or drops the cached TextLayout and refreshes the
 * content size. User edits also pass through shouldChangeText and textDidChangeByUser to the
 * delegate and the notification center. textLayout rebuilds the cache lazily whenever the
 * constraints from bounds, insets, font and alignment differ. Beginning and ending editing run in
 * the same order: delegate gate, responder change, delegate did-call, notification, keyboard.
 */
#include "platform/ui/UITextView.h"

#include <algorithm>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/Text.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UITouch.h"

UITextView::UITextView(const CGRect& frame) : UIScrollView(frame) {}

// Built with the typing attributes, so the view's font, colour and alignment cover the whole new
// text.
void UITextView::setText(const std::string& text) { replaceTextInCode(NSAttributedString(text, typingAttributes())); }

void UITextView::setAttributedText(const NSAttributedString& text) { replaceTextInCode(text); }

NSAttributes UITextView::typingAttributes() const {
  // A paragraph style is added only for a non-natural alignment, so natural text carries none.
  NSAttributes attributes{{NSFontAttributeName, font_}, {NSForegroundColorAttributeName, textColor_}};
  if (alignment_ != NSTextAlignment::Natural) {
    NSParagraphStyle style;
    style.alignment = alignment_;
    attributes[NSParagraphStyleAttributeName] = style;
  }
  return attributes;
}

void UITextView::setFont(const UIFont& font) {
  font_ = font;
  text_.addAttribute_value_range(NSFontAttributeName, font, {0, text_.length()});
  // font_ is already updated, so layoutConstraints no longer matches the cached layout and
  // textStorageDidChange drops it instead of patching.
  textStorageDidChange({{0, text_.length()}, text_.length()});
}

void UITextView::setTextColor(const UIColor& color) {
  textColor_ = color;
  text_.addAttribute_value_range(NSForegroundColorAttributeName, color, {0, text_.length()});
  // charactersKept lets textStorageDidChange keep the cached layout and only resize and redraw.
  textStorageDidChange({{0, text_.length()}, text_.length(), true});
}

void UITextView::addTextAttribute(const std::string& name, const NSAttributeValue& value, NSRange range) {
  text_.addAttribute_value_range(name, value, range);
  attributesDidChange(name);
}

void UITextView::removeTextAttribute(const std::string& name, NSRange range) {
  text_.removeAttribute_range(name, range);
  attributesDidChange(name);
}

void UITextView::attributesDidChange(const std::string& name) {
  // Only these attributes change glyph sizes or line breaks, so only they discard the layout;
  // other attributes just redraw.
  if (name == NSFontAttributeName || name == NSParagraphStyleAttributeName || name == NSAttachmentAttributeName) {
    layout_.reset();
    updateContentSize();
  }
  setNeedsDisplay();
}

void UITextView::setEditable(bool on) {
  editable_ = on;
  // Turning editing off ends the session through the normal resign, which the delegate's
  // should-end can still refuse.
  if (!on && isFirstResponder()) resignFirstResponder();
}

void UITextView::setTextContainerInset(UIEdgeInsets inset) {
  inset_ = inset;
  updateContentSize();
  setNeedsDisplay();
}

void UITextView::setDelegate(const std::shared_ptr<UITextViewDelegate>& delegate) {
  delegate_ = delegate;
  // Held weakly here and also handed to the scroll view, so scroll callbacks reach the same
  // object.
  UIScrollView::setDelegate(delegate);
}

// ---- Layout

CGPoint UITextView::textContainerOrigin() const { return {inset_.left + kLineFragmentPadding, inset_.top}; }

TextLayout::Constraints UITextView::layoutConstraints() const {
  TextLayout::Constraints c;
  // Wrap width is the bounds minus the side insets and both paddings, at least 1: a width of 320
  // with zero side insets gives 310, and a width of 8 gives 1.
  c.width = std::max<CGFloat>(1, bounds().size.width - inset_.left - inset_.right - 2 * kLineFragmentPadding);
  c.alignment = alignment_;
  c.defaultFont = font_;
  return c;
}

const TextLayout& UITextView::textLayout() const {
  const TextLayout::Constraints c = layoutConstraints();
  // Rebuilt only when missing or when the constraints changed; the mutable cache lets this const
  // getter fill it.
  if (!layout_ || layout_->constraints() != c) layout_.emplace(text_, c);
  return *layout_;
}

CGRect UITextView::usedRect() const { return usedRectOf(textLayout()); }

CGRect UITextView::usedRectOf(const TextLayout& layout) const {
  const CGSize used = layout.usedSize();
  CGFloat height = used.height;
  const auto& units = text_.utf16();
  // A text longer than a layout takes ends on its cut line, not on a line of its own.
  const bool endsWithBreak = !layout.isCut() && !units.empty() &&
                             (units.back() == u'\n' || units.back() == u'\r' || units.back() == 0x2028 ||
                              units.back() == 0x2029);
  // The added line uses the view's font height, not the font of the text's last character.
  if (units.empty() || endsWithBreak) height += font_.lineHeight();
  // Both paddings are added back, so the rect spans the whole container width.
  return CGRectMake(0, 0, used.width + 2 * kLineFragmentPadding, height);
}

CGSize UITextView::sizeThatFits(CGSize size) const {
  // A width of 0 or less means the view's own width and reuses the cached layout. Any other width
  // lays out a temporary layout that is never cached.
  const CGFloat width = size.width > 0 ? size.width : bounds().size.width;
  CGFloat used = 0;
  if (width == bounds().size.width) {
    used = usedRect().size.height;
  } else {
    // Laid out at the width asked, as the view would be at that width.
    TextLayout::Constraints c = layoutConstraints();
    c.width = std::max<CGFloat>(1, width - inset_.left - inset_.right - 2 * kLineFragmentPadding);
    used = usedRectOf(TextLayout(text_, c)).size.height;
  }
  // A used height of 30 with the default insets of 8 and 8 gives 46.
  return {width, used + inset_.top + inset_.bottom};
}

void UITextView::updateContentSize() {
  // The content is as wide as the bounds, so the view scrolls only vertically.
  setContentSize({bounds().size.width, usedRect().size.height + inset_.top + inset_.bottom});
}

void UITextView::layoutSubviews() {
  UIScrollView::layoutSubviews();
  updateContentSize();
}

void UITextView::scrollRangeToVisible(NSRange range) {
  const TextLayout& layout = textLayout();
  const CGPoint origin = textContainerOrigin();
  CGRect target = CGRectZero;
  bool found = false;
  for (const auto& line : layout.lines()) {
    const unsigned long end = line.range.location + line.range.length;
    // Ranges that overlap or only meet count, so a cursor at a line boundary takes in the lines on
    // both sides.
    const bool touches = range.location <= end && range.location + range.length >= line.range.location;
    if (!touches) continue;
    const CGRect r = CGRectOffset(line.frame, origin.x, origin.y);
    if (!found) {
      target = r;
      found = true;
    } else {
      // Later touching lines stretch the target down to their bottom, keeping the first line's
      // top, x and width.
      target.size.height = CGRectGetMaxY(r) - target.origin.y;
    }
  }
  if (!found) return;
  // The content size is refreshed first, so the scroll view can reach a target beyond a stale
  // content height.
  updateContentSize();
  scrollRectToVisible_animated(target, false);
}

unsigned long UITextView::characterIndexAtPoint(CGPoint point) const {
  const CGPoint origin = textContainerOrigin();
  // Moves from view to container coordinates by taking away the inset and the left padding.
  return textLayout().characterIndexAtPoint({point.x - origin.x, point.y - origin.y});
}

// ---- Editing

bool UITextView::becomeFirstResponder() {
  // Already editing: no delegate call and no second notification.
  if (isFirstResponder()) return true;
  if (!canBecomeFirstResponder() || !window()) return false;
  // The delegate is asked before any responder change, so a NO leaves the current first responder
  // in place.
  if (auto d = delegate(); d && !d->textViewShouldBeginEditing(*this)) return false;
  {
    const UIKeyboard::Handover handover;
    if (!UIScrollView::becomeFirstResponder()) return false;
  }
  if (auto d = delegate()) d->textViewDidBeginEditing(*this);
  post(UITextViewTextDidBeginEditingNotification);
  // The keyboard comes last, after the delegate and observers have seen editing begin.
  showKeyboard();
  return true;
}

bool UITextView::resignFirstResponder() {
  if (!isFirstResponder()) return true;
  // When the view is leaving its window, should-end is not asked, so the delegate cannot keep the
  // view editing.
  if (auto d = delegate(); d && !leavingWindow_ && !d->textViewShouldEndEditing(*this)) return false;
  UIScrollView::resignFirstResponder();
  // Marked text is committed by dropping its range before did-end, and no text change is reported.
  endComposition();
  if (auto d = delegate()) d->textViewDidEndEditing(*this);
  post(UITextViewTextDidEndEditingNotification);
  hideKeyboard();
  return true;
}

void UITextView::willMoveToWindow(const std::shared_ptr<UIWindow>& newWindow) {
  UIScrollView::willMoveToWindow(newWindow);
  if (isFirstResponder()) {
    // Set only around this resign, so the delegate cannot refuse it.
    leavingWindow_ = true;
    resignFirstResponder();
    leavingWindow_ = false;
  }
}

bool UITextView::pressReturn() {
  if (!beginIfNeeded()) return false;
  // During composition, return commits the marked text instead of inserting a newline.
  if (markedTextRange()) return unmarkText();
  return insertTypedText("\n");
}

bool UITextView::shouldChangeText(NSRange range, const std::string& replacement) {
  auto d = delegate();
  // Without a delegate every edit is allowed.
  return !d || d->textView_shouldChangeTextInRange_replacementText(*this, range, replacement);
}

void UITextView::textDidChangeByUser() {
  if (auto d = delegate()) d->textViewDidChange(*this);
  post(UITextViewTextDidChangeNotification);
}

void UITextView::textStorageDidChange(const TextChange& change) {
  // A colour moves no character; an edit is laid out where it reaches.
  if (!change.charactersKept && layout_) {
    // The cached layout is patched only while its constraints still hold; otherwise it is dropped
    // and rebuilt on next use.
    if (layout_->constraints() == layoutConstraints())
      layout_->replaceCharacters(text_, change.range, change.replacementLength);
    else
      layout_.reset();
  }
  updateContentSize();
  setNeedsDisplay();
}

void UITextView::selectionDidChangeByUser() {
  if (auto d = delegate()) d->textViewDidChangeSelection(*this);
}

void UITextView::post(const char* name) {
  // Posted with the view as sender and no user info.
  NSNotificationCenter::defaultCenter().postNotificationName(name, nullptr, nullptr,
                                                             std::static_pointer_cast<UITextView>(shared_from_this()));
}

// ---- Touches

void UITextView::touchesBegan_withEvent(const UITouchSet&, UIEvent*) { touchMoved_ = false; }

void UITextView::touchesMoved_withEvent(const UITouchSet&, UIEvent*) { touchMoved_ = true; }

void UITextView::touchesEnded_withEvent(const UITouchSet& touches, UIEvent*) {
  // A drag, or a touch set with no touch, is not a tap.
  if (touchMoved_ || touches.empty()) return;
  const CGPoint point = touches.front()->locationInView(shared_from_this());
  // In an editable view a tap only begins editing, even when it lands on a link.
  if (editable_) {
    becomeFirstResponder();
    return;
  }
  if (selectable_) tapLinkAt(point);
}

void UITextView::tapLinkAt(CGPoint point) {
  const unsigned long index = characterIndexAtPoint(point);
  // Taps away from any character do nothing.
  if (index == NSNotFound) return;
  NSRange range;
  const auto* value = text_.attribute_atIndex_effectiveRange(NSLinkAttributeName, index, &range);
  // Only string link values are opened; values of other types are ignored.
  const auto* url = value ? std::get_if<std::string>(value) : nullptr;
  if (!url) return;
  auto d = delegate();
  // range is the link attribute's effective range around the tapped index.
  if (!d || d->textView_shouldInteractWithURL_inRange(*this, *url, range))
    UIApplication::sharedApplication().openURL(*url);
}

void UITextView::describeForDump(DumpLine& line) const {
  UIScrollView::describeForDump(line);
  // Only the start of a long text is read for the dump.
  const std::u16string& units = text_.utf16();
  // Quotes at most kMostQuotedUnits, cut at a whole character, and flags the cut when any units
  // were left out.
  const unsigned long quoted = Text::prefixLengthWithinUnits(units, DumpLine::kMostQuotedUnits);
  line.text = Text::fromUTF16(std::u16string_view(units).substr(0, quoted));
  if (quoted < units.size()) line.flags.push_back(DumpLine::kTextCut);
  if (isEditing()) line.flags.push_back("editing");
  // The marked range is written as location+length, for example marked=3+2.
  if (const auto marked = markedTextRange())
    line.flags.push_back("marked=" + std::to_string(marked->location) + "+" + std::to_string(marked->length));
}
