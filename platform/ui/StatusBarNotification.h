#pragma once
// A banner over the status bar with a text and a thin progress bar along its
// bottom edge (the upload banner). One banner for the process: showing again
// replaces the text, and it lies on top of the key window until dismissed.

#include <memory>
#include <string>

#include "platform/ui/UIView.h"

class UILabel;

class StatusBarNotification : public UIView {
 public:
  static constexpr CGFloat kHeight = 20;
  static constexpr CGFloat kBarHeight = 2;
  static constexpr NSTimeInterval kAnimationDuration = 0.25;

  // Shows the banner with `status` (progress back at 0).
  static void showWithStatus(const std::string& status);
  // Shows it and dismisses it, animated, after `seconds` on the clock.
  static void showWithStatus_dismissAfter(const std::string& status, NSTimeInterval seconds);
  // Progress 0-1 (clamped); shown only while the banner is.
  static void showProgress(CGFloat progress);
  static void dismiss() { dismissAnimated(false); }
  // Animated: fades out and leaves the window after kAnimationDuration.
  static void dismissAnimated(bool animated);

  static bool isVisible();
  static std::string currentStatus();
  static CGFloat currentProgress();
  // The banner view (null when none was ever shown).
  static std::shared_ptr<StatusBarNotification> banner();
  // Drops the banner (tests start without one).
  static void resetForTesting();

  explicit StatusBarNotification(const CGRect& frame);

  std::string dumpKind() const override { return "StatusBarNotification"; }
  void describeForDump(DumpLine& line) const override;
  std::vector<std::shared_ptr<UIView>> subviewsForDump() const override { return {}; }
  void layoutSubviews() override;

 private:
  static std::shared_ptr<StatusBarNotification> shared();
  void present(const std::string& status);
  void setProgressValue(CGFloat progress);

  std::shared_ptr<UILabel> label_;
  std::shared_ptr<UIView> bar_;
  std::string status_;
  CGFloat progress_ = 0;
  bool visible_ = false;
  // Bumped by every show and dismissal, so a late timer or fade does nothing.
  unsigned generation_ = 0;
};
