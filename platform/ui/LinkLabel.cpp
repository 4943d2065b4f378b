/*
 * Keeps a label's link list in step with its text and colours, and runs a small touch state
 * machine over that list. Every text or setting change reruns detection. touchesBegan decides once
 * per touch whether the touch belongs to a link or to UILabel, and passingOn_ sends the rest of
 * that touch's events the same way. moved_ and touched_ decide whether the lift calls the handler.
 */
#include "platform/ui/LinkLabel.h"

#include "platform/foundation/Text.h"
#include "platform/ui/UITouch.h"

LinkLabel::LinkLabel(const CGRect& frame) : UILabel(frame) { setUserInteractionEnabled(true); }

void LinkLabel::setText(const std::string& text) {
  UILabel::setText(text);
  // The held link's range may not exist in the new text, so the highlight is dropped.
  touched_.reset();
  detectLinks();
}

void LinkLabel::setAttributedText(const NSAttributedString& text) {
  UILabel::setAttributedText(text);
  touched_.reset();
  detectLinks();
}

void LinkLabel::setTextColor(const UIColor& color) {
  UILabel::setTextColor(color);
  detectLinks();
}

void LinkLabel::setAutomaticLinkDetectionEnabled(bool on) {
  detection_ = on;
  detectLinks();
}

void LinkLabel::setLinkDetectionSkipColor(const UIColor& color) {
  skipColor_ = color;
  detectLinks();
}

void LinkLabel::detectLinks() {
  links_.clear();
  if (!detection_) return;
  const NSAttributedString text = attributedText();
  // Ranges count UTF-16 units, so each link's text is cut from the UTF-16 form and converted back.
  // With text colour and skip colour both black, 'Tap here' with only 'here' blue yields one link:
  // range {4, 4}, text 'here'.
  const std::u16string& units = text.utf16();
  text.enumerateAttribute_inRange_options_usingBlock(
      NSForegroundColorAttributeName, {0, text.length()}, 0, [&](const NSAttributeValue* value, NSRange range, bool&) {
        const auto* given = value ? std::get_if<UIColor>(value) : nullptr;
        const UIColor color = given ? *given : textColor();
        if (color == skipColor_) return;
        links_.push_back({range, Text::fromUTF16(std::u16string_view(units).substr(range.location, range.length)),
                          color});
      });
}

std::optional<LinkLabel::Link> LinkLabel::linkAtPoint(CGPoint point) const {
  const unsigned long index = characterIndexAtPoint(point);
  if (index == NSNotFound) return std::nullopt;
  for (const auto& link : links_) {
    // The test is half-open, so range {4, 4} covers indexes 4 to 7.
    if (index >= link.range.location && index < link.range.location + link.range.length) return link;
  }
  return std::nullopt;
}

NSAttributedString LinkLabel::displayedAttributedText() const {
  NSMutableAttributedString shown(attributedText());
  if (touched_ && highlightColor_) shown.addAttribute_value_range(NSBackgroundColorAttributeName, *highlightColor_,
                                                                  touched_->range);
  return shown;
}

CGPoint LinkLabel::locationOf(const UITouchSet& touches) const {
  // locationInView takes a shared pointer, hence the cast away from const; callers check that
  // touches is not empty first.
  auto self = std::const_pointer_cast<UIView>(shared_from_this());
  return touches.front()->locationInView(self);
}

void LinkLabel::touchesBegan_withEvent(const UITouchSet& touches, UIEvent* event) {
  moved_ = false;
  touched_ = touches.empty() ? std::nullopt : linkAtPoint(locationOf(touches));
  // This holds for the whole touch, so moved, ended and cancelled also go to UILabel when the
  // touch began off a link.
  passingOn_ = !touched_;
  if (passingOn_) {
    UILabel::touchesBegan_withEvent(touches, event);
    return;
  }
  setNeedsDisplay();
}

void LinkLabel::touchesMoved_withEvent(const UITouchSet& touches, UIEvent* event) {
  if (passingOn_) {
    UILabel::touchesMoved_withEvent(touches, event);
    return;
  }
  // Any movement spoils the tap for the rest of the touch, even if the finger comes back.
  moved_ = true;
  if (touched_) {
    touched_.reset();
    setNeedsDisplay();
  }
}

void LinkLabel::touchesEnded_withEvent(const UITouchSet& touches, UIEvent* event) {
  if (passingOn_) {
    passingOn_ = false;
    UILabel::touchesEnded_withEvent(touches, event);
    return;
  }
  // The highlight clears before the handler runs. The handler fires only if the lift point lies on
  // a link equal in range, text and colour to the one pressed.
  const auto link = std::exchange(touched_, std::nullopt);
  setNeedsDisplay();
  if (moved_ || !link || touches.empty()) return;
  const auto under = linkAtPoint(locationOf(touches));
  if (under && *under == *link && handler_) handler_(link->range, link->text);
}

void LinkLabel::touchesCancelled_withEvent(const UITouchSet& touches, UIEvent* event) {
  touched_.reset();
  setNeedsDisplay();
  if (std::exchange(passingOn_, false)) UILabel::touchesCancelled_withEvent(touches, event);
}

void LinkLabel::describeForDump(DumpLine& line) const {
  UILabel::describeForDump(line);
  if (!links_.empty()) line.flags.push_back("links=" + std::to_string(links_.size()));
}
