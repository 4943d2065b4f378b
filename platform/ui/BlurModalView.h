#pragma once
// A modal view over a screen: a blurred, dimmed copy of the screen behind a
// content view, with a close button "×" at the content's top-right corner.
// As a modal view does, it lies over everything the window shows, the
// navigation bar and the tab bar included, so nothing beneath takes a touch
// while it shows. The maker gives the content's frame in the screen view's
// coordinates; it shows there, less any part beyond the screen or under the
// status bar, and the close button stays whole on the screen below the
// status bar (moved in from the corner when the corner lies near an edge).
// Showing and hiding fade over kAnimationDuration; the view is visible from
// the show and leaves the window when the hide has faded, or at once when
// the screen's view leaves the window (the screen closed under it).

#include <functional>
#include <memory>

#include "platform/ui/ModalPanel.h"
#include "platform/ui/UIView.h"

class UIButton;
class UIViewController;

class BlurModalView : public UIView, public ModalPanel {
 public:
  static constexpr NSTimeInterval kAnimationDuration = 0.3;
  static constexpr CGFloat kDimAlpha = 0.4;
  static constexpr CGFloat kButtonSide = 32;

  // Covers the window of `controller`'s view, holding `contentView`.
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
  // A panel whose one button is its close button (`alert 0`).
  std::string panelKind() const override { return "BlurModalView"; }
  std::vector<std::shared_ptr<UIView>> panelButtons() const override;
  void describeForDump(DumpLine& line) const override;

 private:
  // Places the cover, the content and the close button over `host` (the
  // window's bounds).
  void placeOver(const UIView& host, const UIView& screenView);
  // Takes the modal away at once, and the watch in the screen's view with it
  // unless that view is being walked.
  void removeNow(bool withWatch);

  std::weak_ptr<UIViewController> controller_;
  std::shared_ptr<UIView> dim_;
  std::shared_ptr<UIView> content_;
  // The content's frame as its maker gave it, in the screen view's coordinates.
  CGRect givenFrame_;
  std::shared_ptr<UIButton> dismissButton_;
  // Rides in the screen's view and hears it leave the window.
  std::shared_ptr<UIView> screenWatch_;
  std::function<void()> defaultHideBlock_;
  bool visible_ = false;
};
