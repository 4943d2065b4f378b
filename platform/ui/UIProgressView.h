/*
 * A UIView with a style, a stored progress and two optional tints. Both progress setters end in
 * setProgress_animated, which does the cleaning.
 */
#pragma once
// A progress bar: progress from 0 to 1 (clamped) and its tints.

#include <memory>
#include <optional>

#include "platform/ui/UIView.h"

enum class UIProgressViewStyle { Default = 0, Bar };

class UIProgressView : public UIView {
 public:
  static std::shared_ptr<UIProgressView> initWithProgressViewStyle(UIProgressViewStyle style);
  // The default frame is a bar 150 points wide and 2 high.
  explicit UIProgressView(const CGRect& frame = CGRectMake(0, 0, 150, 2)) : UIView(frame) {}

  UIProgressViewStyle progressViewStyle() const { return style_; }
  void setProgressViewStyle(UIProgressViewStyle s) { style_ = s; }
  float progress() const { return progress_; }
  // The same as an unanimated setProgress_animated, so the value is cleaned the same way.
  void setProgress(float p) { setProgress_animated(p, false); }
  void setProgress_animated(float progress, bool animated);
  // Empty until a tint is set.
  std::optional<UIColor> progressTintColor() const { return progressTint_; }
  void setProgressTintColor(std::optional<UIColor> c) { progressTint_ = c; }
  std::optional<UIColor> trackTintColor() const { return trackTint_; }
  void setTrackTintColor(std::optional<UIColor> c) { trackTint_ = c; }

  void describeForDump(DumpLine& line) const override;

 private:
  UIProgressViewStyle style_ = UIProgressViewStyle::Default;
  // Only setProgress_animated writes this after construction, so it stays within 0 to 1 and is
  // never NaN.
  float progress_ = 0;
  std::optional<UIColor> progressTint_;
  std::optional<UIColor> trackTint_;
};
