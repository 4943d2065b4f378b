#pragma once
// A slider: a value between a minimum and a maximum. A finger sets the value
// from where it is along the track (the width) and sends value-changed as it
// moves (or only when lifted, when not continuous); code sends nothing.

#include <memory>
#include <optional>

#include "platform/image/UIImage.h"
#include "platform/ui/UIControl.h"

class UISlider : public UIControl {
 public:
  static std::shared_ptr<UISlider> initWithFrame(const CGRect& frame) { return std::make_shared<UISlider>(frame); }
  explicit UISlider(const CGRect& frame = CGRectZero) : UIControl(frame) {}

  float value() const { return value_; }
  void setValue(float value) { setValue_animated(value, false); }
  void setValue_animated(float value, bool animated);
  float minimumValue() const { return minimum_; }
  void setMinimumValue(float v);
  float maximumValue() const { return maximum_; }
  void setMaximumValue(float v);
  bool isContinuous() const { return continuous_; }
  void setContinuous(bool on) { continuous_ = on; }
  std::optional<UIColor> minimumTrackTintColor() const { return minTrack_; }
  void setMinimumTrackTintColor(std::optional<UIColor> c) { minTrack_ = c; }
  std::optional<UIColor> maximumTrackTintColor() const { return maxTrack_; }
  void setMaximumTrackTintColor(std::optional<UIColor> c) { maxTrack_ = c; }
  std::optional<UIColor> thumbTintColor() const { return thumbTint_; }
  void setThumbTintColor(std::optional<UIColor> c) { thumbTint_ = c; }
  std::shared_ptr<UIImage> thumbImageForState(std::uint32_t state) const;
  void setThumbImage_forState(const std::shared_ptr<UIImage>& image, std::uint32_t state);

  void touchesBegan_withEvent(const UITouchSet& touches, UIEvent* event) override;
  void touchesMoved_withEvent(const UITouchSet& touches, UIEvent* event) override;
  void touchesEnded_withEvent(const UITouchSet& touches, UIEvent* event) override;
  void describeForDump(DumpLine& line) const override;

 private:
  // The value under the finger; sends value-changed when it changed and `send`.
  void track(const UITouchSet& touches, bool send);

  float value_ = 0;
  float minimum_ = 0;
  float maximum_ = 1;
  bool continuous_ = true;
  bool changedWhileTracking_ = false;
  std::optional<UIColor> minTrack_;
  std::optional<UIColor> maxTrack_;
  std::optional<UIColor> thumbTint_;
  std::shared_ptr<UIImage> thumbNormal_;
  std::shared_ptr<UIImage> thumbHighlighted_;
};
