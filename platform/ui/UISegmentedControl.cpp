/*
 * Implements a segmented control whose segments each hold a title, an enabled flag, a fixed width
 * (0 means flexible) and a SegmentLabel subview. Inserting and removing keep selected_ pointing at
 * the same segment. segmentFrames gives each segment its fixed width and splits the rest of the
 * bounds equally among the flexible segments. refreshLabels sets each label's selected mark and
 * its font and colour from this control's title attributes, falling back to a process-wide
 * appearance proxy and then to the tint. A touch that ends on an enabled segment selects it and
 * sends value-changed.
 */
#include "platform/ui/UISegmentedControl.h"

#include <algorithm>

#include "platform/ui/UILabel.h"
#include "platform/ui/UITouch.h"

namespace {

// A segment's title as the screen shows it; the selected one says so.
class SegmentLabel : public UILabel {
 public:
  // Dumps show segments under their own kind instead of the label kind.
  std::string dumpKind() const override { return "UISegment"; }
  void describeForDump(DumpLine& line) const override {
    UILabel::describeForDump(line);
    if (selected) line.flags.push_back("selected");
  }
  bool selected = false;
};

}  // namespace

std::optional<TextAttributes> UISegmentedControl::Appearance::titleTextAttributesForState(std::uint32_t state) const {
  auto it = titleAttributes_.find(state);
  // A state with no entry is unanswered, which lets the caller fall back to the tint.
  if (it == titleAttributes_.end()) return std::nullopt;
  return it->second;
}

void UISegmentedControl::Appearance::setTitleTextAttributes_forState(const TextAttributes& attributes,
                                                                     std::uint32_t state) {
  titleAttributes_[state] = attributes;
}

// Tint is copied only when a control is constructed, so a reset leaves existing controls' tint
// alone; title attributes are looked up at every refresh, so existing controls lose them at their
// next refresh.
void UISegmentedControl::Appearance::reset() {
  tint_.reset();
  titleAttributes_.clear();
}

UISegmentedControl::Appearance& UISegmentedControl::appearance() {
  // A single proxy shared by every control, built on first call; C++11 makes that first
  // initialisation thread-safe.
  static Appearance proxy;
  return proxy;
}

std::shared_ptr<UISegmentedControl> UISegmentedControl::initWithItems(const std::vector<std::string>& items) {
  // Starts 0 wide and 29 high; sizeToFit then widens it to fit the titles.
  auto control = std::make_shared<UISegmentedControl>(CGRectMake(0, 0, 0, 29));
  // Each item is appended at the current end, so the items keep their order.
  for (const auto& item : items) control->insertSegmentWithTitle_atIndex_animated(item, control->numberOfSegments(), false);
  control->sizeToFit();
  return control;
}

UISegmentedControl::UISegmentedControl(const CGRect& frame) : UIControl(frame) {
  if (auto tint = appearance().tintColor()) setTintColor(*tint);
}

void UISegmentedControl::insertSegmentWithTitle_atIndex_animated(const std::string& title, NSInteger index, bool) {
  // Out-of-range indexes are clamped: -1 inserts at the front, and 7 with three segments appends.
  index = std::clamp<NSInteger>(index, 0, numberOfSegments());
  // New segments start enabled and flexible (width 0).
  Segment segment{title, true, 0, std::make_shared<SegmentLabel>()};
  // The label ignores touches, so they reach the control.
  segment.label->setUserInteractionEnabled(false);
  segment.label->setTextAlignment(NSTextAlignment::Center);
  segment.label->setText(title);
  addSubview(segment.label);
  segments_.insert(segments_.begin() + index, std::move(segment));
  // A selection at or after the insertion point shifts up: selected 2, insert at 1, now 3.
  if (selected_ >= index) ++selected_;
  refreshLabels();
  setNeedsLayout();
}

void UISegmentedControl::removeSegmentAtIndex_animated(NSInteger index, bool) {
  if (index < 0 || index >= numberOfSegments()) return;
  segments_[static_cast<std::size_t>(index)].label->removeFromSuperview();
  segments_.erase(segments_.begin() + index);
  // Removing the selected segment clears the selection; a later selection shifts down: selected 3,
  // remove 1, now 2.
  if (selected_ == index)
    selected_ = UISegmentedControlNoSegment;
  else if (selected_ > index)
    --selected_;
  refreshLabels();
  setNeedsLayout();
}

void UISegmentedControl::removeAllSegments() {
  for (auto& s : segments_) s.label->removeFromSuperview();
  segments_.clear();
  // Besides dropping the labels, clears the selection.
  selected_ = UISegmentedControlNoSegment;
}

void UISegmentedControl::setTitle_forSegmentAtIndex(const std::string& title, NSInteger index) {
  if (index < 0 || index >= numberOfSegments()) return;
  auto& s = segments_[static_cast<std::size_t>(index)];
  s.title = title;
  s.label->setText(title);
}

std::string UISegmentedControl::titleForSegmentAtIndex(NSInteger index) const {
  if (index < 0 || index >= numberOfSegments()) return {};
  return segments_[static_cast<std::size_t>(index)].title;
}

void UISegmentedControl::setEnabled_forSegmentAtIndex(bool enabled, NSInteger index) {
  if (index < 0 || index >= numberOfSegments()) return;
  segments_[static_cast<std::size_t>(index)].enabled = enabled;
  segments_[static_cast<std::size_t>(index)].label->setEnabled(enabled);
}

bool UISegmentedControl::isEnabledForSegmentAtIndex(NSInteger index) const {
  return index >= 0 && index < numberOfSegments() && segments_[static_cast<std::size_t>(index)].enabled;
}

void UISegmentedControl::setWidth_forSegmentAtIndex(CGFloat width, NSInteger index) {
  if (index < 0 || index >= numberOfSegments()) return;
  // Negative widths clamp to 0, which makes the segment flexible.
  segments_[static_cast<std::size_t>(index)].width = std::max<CGFloat>(width, 0);
  setNeedsLayout();
}

CGFloat UISegmentedControl::widthForSegmentAtIndex(NSInteger index) const {
  if (index < 0 || index >= numberOfSegments()) return 0;
  return segments_[static_cast<std::size_t>(index)].width;
}

void UISegmentedControl::setSelectedSegmentIndex(NSInteger index) {
  // Any out-of-range index means no selection; no value-changed event is sent.
  selected_ = index >= 0 && index < numberOfSegments() ? index : UISegmentedControlNoSegment;
  refreshLabels();
}

std::optional<TextAttributes> UISegmentedControl::titleTextAttributesForState(std::uint32_t state) const {
  // This control's own entry wins over the appearance proxy.
  if (auto it = titleAttributes_.find(state); it != titleAttributes_.end()) return it->second;
  return appearance().titleTextAttributesForState(state);
}

void UISegmentedControl::setTitleTextAttributes_forState(const TextAttributes& attributes, std::uint32_t state) {
  titleAttributes_[state] = attributes;
  refreshLabels();
}

void UISegmentedControl::refreshLabels() {
  for (std::size_t i = 0; i < segments_.size(); ++i) {
    // Every label is created as a SegmentLabel when a segment is inserted, which this cast relies
    // on.
    auto* label = static_cast<SegmentLabel*>(segments_[i].label.get());
    label->selected = static_cast<NSInteger>(i) == selected_;
    const auto attributes = titleTextAttributesForState(label->selected ? UIControlStateSelected : UIControlStateNormal);
    // Without a font in the attributes, the label keeps its previous font.
    if (attributes && attributes->font) label->setFont(*attributes->font);
    // Without a foreground colour, the title takes the control's tint.
    label->setTextColor(attributes && attributes->foregroundColor ? *attributes->foregroundColor : tintColor());
  }
}

std::vector<CGRect> UISegmentedControl::segmentFrames() const {
  std::vector<CGRect> frames;
  const CGSize size = bounds().size;
  CGFloat fixed = 0;
  int flexible = 0;
  for (const auto& s : segments_) {
    if (s.width > 0)
      fixed += s.width;
    else
      ++flexible;
  }
  // Width 300 with segment widths 100, 0, 0 gives fixed 100 and two flexible segments of 100 each;
  // if the fixed widths exceed the bounds, the share is 0.
  const CGFloat share = flexible > 0 ? std::max<CGFloat>(size.width - fixed, 0) / flexible : 0;
  CGFloat x = 0;
  for (const auto& s : segments_) {
    const CGFloat w = s.width > 0 ? s.width : share;
    frames.push_back(CGRectMake(x, 0, w, size.height));
    // Segments sit edge to edge from x 0, so fixed widths wider than the bounds run past its right
    // edge.
    x += w;
  }
  return frames;
}

NSInteger UISegmentedControl::segmentAtPoint(CGPoint point) const {
  const auto frames = segmentFrames();
  for (std::size_t i = 0; i < frames.size(); ++i)
    if (CGRectContainsPoint(frames[i], point)) return static_cast<NSInteger>(i);
  return UISegmentedControlNoSegment;
}

CGSize UISegmentedControl::sizeThatFits(CGSize) const {
  CGFloat width = 0;
  for (const auto& s : segments_) {
    const CGFloat title = std::max<CGFloat>(s.label->intrinsicContentSize().width, 0);
    // A flexible segment asks for its title's width plus 20: titles 40 and 60 wide give 140.
    width += s.width > 0 ? s.width : title + 20;
  }
  return CGSizeMake(width, 29);
}

void UISegmentedControl::layoutSubviews() {
  const auto frames = segmentFrames();
  // segmentFrames returns one frame per segment, so the indexes line up.
  for (std::size_t i = 0; i < segments_.size(); ++i) segments_[i].label->setFrame(frames[i]);
  refreshLabels();
}

void UISegmentedControl::touchesEnded_withEvent(const UITouchSet& touches, UIEvent* event) {
  // Tracking state and the segment under the finger are read before UIControl handles the touch
  // end.
  const bool wasTracking = isTracking();
  NSInteger index = UISegmentedControlNoSegment;
  // Only the first touch counts, located in the control's own coordinates.
  if (wasTracking && !touches.empty()) index = segmentAtPoint(touches.front()->locationInView(shared_from_this()));
  UIControl::touchesEnded_withEvent(touches, event);
  // A touch outside every segment, or on a disabled one, changes nothing.
  if (index == UISegmentedControlNoSegment || !isEnabledForSegmentAtIndex(index)) return;
  if (momentary_) {
    // The tapped segment reads as selected while the actions run, then none does.
    setSelectedSegmentIndex(index);
    sendActionsForControlEvents(UIControlEventValueChanged);
    setSelectedSegmentIndex(UISegmentedControlNoSegment);
    return;
  }
  // Tapping the segment that is already selected sends nothing.
  if (index == selected_) return;
  setSelectedSegmentIndex(index);
  sendActionsForControlEvents(UIControlEventValueChanged);
}

void UISegmentedControl::describeForDump(DumpLine& line) const {
  UIControl::describeForDump(line);
  // The dump shows the selected index only when some segment is selected.
  if (selected_ != UISegmentedControlNoSegment) line.flags.push_back("selected=" + std::to_string(selected_));
}
