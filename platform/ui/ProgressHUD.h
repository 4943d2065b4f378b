#pragma once
// The progress overlay: one at a time, on top of the key window, showing a
// status text in a box. Its colours are a global style. Without a mask
// touches go through to the screen; a clear or black mask covers the window
// and swallows them. The information look dismisses itself on the run loop's
// clock after 1.5 s plus 0.05 s per UTF-16 unit of its text, at most 5 s;
// any later show or dismiss cancels that. The screen dump prints it as
//
//   #9 ProgressHUD (0,0,320,568) "正在清理..." mask=black info

#include <memory>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/UIView.h"

enum class ProgressHUDMaskType { None = 0, Clear, Black };

class ProgressHUD : public UIView {
 public:
  enum class Look { Progress, Info };

  // ---- Global style
  static void setBackgroundColor(const UIColor& color);
  static void setForegroundColor(const UIColor& color);
  static UIColor hudBackgroundColor();
  static UIColor hudForegroundColor();

  // ---- Showing (main thread)
  static void show();
  static void showWithStatus(const std::string& status);
  static void showWithStatus_maskType(const std::string& status, ProgressHUDMaskType mask);
  static void showInfoWithStatus(const std::string& status);
  static void showInfoWithStatus_maskType(const std::string& status, ProgressHUDMaskType mask);
  static void dismiss();

  // ---- State for tests
  static bool isVisible();
  static std::string status();
  static Look look();
  static ProgressHUDMaskType maskType();
  static NSTimeInterval displayDurationForString(const std::string& status);
  // The overlay view (made on first use).
  static std::shared_ptr<ProgressHUD> sharedView();
  static void resetForTesting();

  explicit ProgressHUD(const CGRect& frame = CGRectZero);
  std::vector<std::shared_ptr<UIView>> subviewsForDump() const override { return {}; }
  void describeForDump(DumpLine& line) const override;

 private:
  void present(const std::string& status, ProgressHUDMaskType mask, Look look);
  void remove();

  std::string status_;
  ProgressHUDMaskType mask_ = ProgressHUDMaskType::None;
  Look look_ = Look::Progress;
  bool visible_ = false;
  std::shared_ptr<NSTimer> dismissTimer_;
};
