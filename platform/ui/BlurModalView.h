#pragma once
// A modal view over a screen: a blurred, dimmed copy of the screen behind a
// content view, with a close button at the content's top-right corner. The
// content keeps the frame its maker gave it (in the screen view's
// coordinates). Showing and hiding fade over kAnimationDuration; the view is
// visible from the show and leaves the screen when the hide has faded.

#include <functional>
#include <memory>

#include "platform/ui/UIView.h"

class UIButton;
class UIViewController;

class BlurModalView : public UIView {
 public:
  static constexpr NSTimeInterval kAnimationDuration = 0.3;
  static constexpr CGFloat kDimAlpha = 0.4;

  // Covers the bounds of `controller`'s view, holding `contentView`.
  static std::shared_ptr<BlurModalView> initWithViewController_view(const std::shared_ptr<UIViewController>& controller,
                                                                    const std::shared_ptr<UIView>& contentView);
  explicit BlurModalView(const CGRect& frame);

  void show();
  void showWithDuration_delay_options_completion(NSTimeInterval duration, NSTimeInterval delay, std::uint32_t options,
                                                 std::function<void()> completion);
  void hide();
  void hideWithDuration_delay_options_completion(NSTimeInterval duration, NSTimeInterval delay, std::uint32_t options,
                                                 std::function<void()> completion);
  bool isVisible() const { return visible_; }

  const std::shared_ptr<UIView>& contentView() const { return content_; }
  const std::shared_ptr<UIButton>& dismissButton() const { return dismissButton_; }
  bool dismissButtonRight() const { return true; }
  void setDefaultHideBlock(std::function<void()> block) { defaultHideBlock_ = std::move(block); }

  std::string dumpKind() const override { return "BlurModalView"; }
  void describeForDump(DumpLine& line) const override;

 private:
  std::weak_ptr<UIViewController> controller_;
  std::shared_ptr<UIView> dim_;
  std::shared_ptr<UIView> content_;
  std::shared_ptr<UIButton> dismissButton_;
  std::function<void()> defaultHideBlock_;
  bool visible_ = false;
};
