#pragma once
// A spinner. It starts stopped; while stopped and hiding when stopped (the
// default) it is hidden.

#include <memory>
#include <optional>

#include "platform/ui/UIView.h"

enum class UIActivityIndicatorViewStyle { WhiteLarge = 0, White, Gray };

class UIActivityIndicatorView : public UIView {
 public:
  static std::shared_ptr<UIActivityIndicatorView> initWithActivityIndicatorStyle(UIActivityIndicatorViewStyle style);
  // 20 x 20 (37 x 37 for the large style) at the origin.
  explicit UIActivityIndicatorView(UIActivityIndicatorViewStyle style = UIActivityIndicatorViewStyle::White);

  UIActivityIndicatorViewStyle activityIndicatorViewStyle() const { return style_; }
  void setActivityIndicatorViewStyle(UIActivityIndicatorViewStyle s) { style_ = s; }
  void startAnimating();
  void stopAnimating();
  bool isAnimating() const { return animating_; }
  bool hidesWhenStopped() const { return hidesWhenStopped_; }
  void setHidesWhenStopped(bool on);
  std::optional<UIColor> color() const { return color_; }
  void setColor(std::optional<UIColor> c) { color_ = c; }

  void describeForDump(DumpLine& line) const override;

 private:
  UIActivityIndicatorViewStyle style_;
  bool animating_ = false;
  bool hidesWhenStopped_ = true;
  std::optional<UIColor> color_;
};
