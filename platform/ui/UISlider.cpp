/*
 * Keeps the slider's value clamped to its range and turns a finger's horizontal position in the
 * bounds into a value. Touch begin, move and end each pass through track(), which sets the value
 * and sends value-changed on each change when the slider is continuous. When it is not continuous,
 * track() only records a change in changedWhileTracking_, and one value-changed goes out after the
 * touch ends. Setting the value or the range by code only clamps the value again.
 */
#include "platform/ui/UISlider.h"

#include <algorithm>

#include "platform/ui/ScreenDump.h"
#include "platform/ui/UITouch.h"

// The upper bound is max(minimum, maximum), so an inverted range does not hand std::clamp a low
// bound above its high bound; with min 5 and max 2, every value becomes 5.
void UISlider::setValue_animated(float value, bool) { value_ = std::clamp(value, minimum_, std::max(minimum_, maximum_)); }

void UISlider::setMinimumValue(float v) {
  minimum_ = v;
  // Clamps the current value into the new range and sends nothing.
  setValue(value_);
}

void UISlider::setMaximumValue(float v) {
  maximum_ = v;
  setValue(value_);
}

std::shared_ptr<UIImage> UISlider::thumbImageForState(std::uint32_t state) const {
  // Falls back to the normal thumb when no highlighted image has been set.
  if (state & UIControlStateHighlighted && thumbHighlighted_) return thumbHighlighted_;
  return thumbNormal_;
}

void UISlider::setThumbImage_forState(const std::shared_ptr<UIImage>& image, std::uint32_t state) {
  if (state & UIControlStateHighlighted)
    thumbHighlighted_ = image;
  else
    thumbNormal_ = image;
}

void UISlider::track(const UITouchSet& touches, bool send) {
  if (touches.empty() || bounds().size.width <= 0) return;
  const CGPoint p = touches.front()->locationInView(shared_from_this());
  // Fingers past either edge clamp to 0 or 1. Width 200 with the finger at x=50 gives 0.25, so a
  // 0..10 range gives 2.5.
  const double fraction = std::clamp(p.x / bounds().size.width, 0.0, 1.0);
  const float before = value_;
  setValue(static_cast<float>(minimum_ + fraction * (maximum_ - minimum_)));
  // A finger dragged further past an end leaves the value unchanged, so nothing is recorded or
  // sent.
  if (value_ == before) return;
  changedWhileTracking_ = true;
  if (send) sendActionsForControlEvents(UIControlEventValueChanged);
}

void UISlider::touchesBegan_withEvent(const UITouchSet& touches, UIEvent* event) {
  UIControl::touchesBegan_withEvent(touches, event);
  if (!isTracking()) return;
  // Cleared before the first track() so a change from an earlier touch is not counted.
  changedWhileTracking_ = false;
  track(touches, continuous_);
}

void UISlider::touchesMoved_withEvent(const UITouchSet& touches, UIEvent* event) {
  UIControl::touchesMoved_withEvent(touches, event);
  if (isTracking()) track(touches, continuous_);
}

void UISlider::touchesEnded_withEvent(const UITouchSet& touches, UIEvent* event) {
  // Tracking is read before the base class handles the end, so the lift position is still applied
  // and the send below still knows this touch was tracked.
  const bool wasTracking = isTracking();
  if (wasTracking) track(touches, continuous_);
  UIControl::touchesEnded_withEvent(touches, event);
  // A non-continuous slider sends one value-changed on lift, and only if some step of the touch
  // changed the value.
  if (wasTracking && !continuous_ && changedWhileTracking_) sendActionsForControlEvents(UIControlEventValueChanged);
}

void UISlider::describeForDump(DumpLine& line) const {
  UIControl::describeForDump(line);
  line.flags.push_back("value=" + ScreenDump::formatNumber(value_));
}
