#pragma once
// A row of segments, one of which is selected. A finger on another segment
// selects it and sends value-changed (a momentary control only sends it);
// setting the selected index by code sends nothing. Each segment shows as a
// label among the control's subviews, so a finger (or `tap TITLE`) finds it.
//
// The class-wide appearance (appearance()) is what start-up sets: a new
// control takes the appearance's tint when it is made, and title attributes
// set on the appearance apply to every control that sets none of its own.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/TextAttributes.h"
#include "platform/ui/UIControl.h"

class UILabel;

constexpr NSInteger UISegmentedControlNoSegment = -1;

class UISegmentedControl : public UIControl {
 public:
  class Appearance {
   public:
    std::optional<UIColor> tintColor() const { return tint_; }
    void setTintColor(std::optional<UIColor> color) { tint_ = color; }
    std::optional<TextAttributes> titleTextAttributesForState(std::uint32_t state) const;
    void setTitleTextAttributes_forState(const TextAttributes& attributes, std::uint32_t state);
    // Back to nothing set (tests).
    void reset();

   private:
    std::optional<UIColor> tint_;
    std::map<std::uint32_t, TextAttributes> titleAttributes_;
  };
  static Appearance& appearance();

  static std::shared_ptr<UISegmentedControl> initWithItems(const std::vector<std::string>& items);
  explicit UISegmentedControl(const CGRect& frame = CGRectZero);

  NSInteger numberOfSegments() const { return static_cast<NSInteger>(segments_.size()); }
  void insertSegmentWithTitle_atIndex_animated(const std::string& title, NSInteger index, bool animated);
  void removeSegmentAtIndex_animated(NSInteger index, bool animated);
  void removeAllSegments();
  void setTitle_forSegmentAtIndex(const std::string& title, NSInteger index);
  std::string titleForSegmentAtIndex(NSInteger index) const;
  void setEnabled_forSegmentAtIndex(bool enabled, NSInteger index);
  bool isEnabledForSegmentAtIndex(NSInteger index) const;
  // 0: an equal share of the width.
  void setWidth_forSegmentAtIndex(CGFloat width, NSInteger index);
  CGFloat widthForSegmentAtIndex(NSInteger index) const;

  NSInteger selectedSegmentIndex() const { return selected_; }
  void setSelectedSegmentIndex(NSInteger index);
  bool isMomentary() const { return momentary_; }
  void setMomentary(bool on) { momentary_ = on; }

  // The control's own attributes for the state, else the appearance's.
  std::optional<TextAttributes> titleTextAttributesForState(std::uint32_t state) const;
  void setTitleTextAttributes_forState(const TextAttributes& attributes, std::uint32_t state);

  // The segment under a point of the control.
  NSInteger segmentAtPoint(CGPoint point) const;

  // Each segment as wide as its title plus a margin, 29 high.
  CGSize sizeThatFits(CGSize size) const override;
  void touchesEnded_withEvent(const UITouchSet& touches, UIEvent* event) override;
  void layoutSubviews() override;
  void describeForDump(DumpLine& line) const override;

 private:
  struct Segment {
    std::string title;
    bool enabled = true;
    CGFloat width = 0;
    std::shared_ptr<UILabel> label;
  };
  std::vector<CGRect> segmentFrames() const;
  void refreshLabels();

  std::vector<Segment> segments_;
  NSInteger selected_ = UISegmentedControlNoSegment;
  bool momentary_ = false;
  std::map<std::uint32_t, TextAttributes> titleAttributes_;
};
