#pragma once
// The simulated on-screen keyboard. A text input that becomes first
// responder shows it: the default center hears will-change-frame, then
// will-show; resigning hears will-change-frame, then will-hide; an input that
// reloads its input views while shown hears will-change-frame and will-show
// again. Each user info carries the begin and end frames (screen
// coordinates, boxed by NSValue::valueWithCGRect), the duration 0.25 and the
// curve 7. The keyboard is 216 points high, or as high as the input's own
// input view, which then shows in a keyboard window of its own (so fingers
// can tap it). Handing focus from one input to another keeps it up.

#include <memory>

#include "platform/foundation/Geometry.h"
#include "platform/foundation/RunLoop.h"

class UIResponder;
class UIView;
class UIWindow;

inline constexpr const char* UIKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* UIKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr const char* UIKeyboardWillChangeFrameNotification = "UIKeyboardWillChangeFrameNotification";
inline constexpr const char* UIKeyboardFrameBeginUserInfoKey = "UIKeyboardFrameBeginUserInfoKey";
inline constexpr const char* UIKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
inline constexpr const char* UIKeyboardAnimationDurationUserInfoKey = "UIKeyboardAnimationDurationUserInfoKey";
inline constexpr const char* UIKeyboardAnimationCurveUserInfoKey = "UIKeyboardAnimationCurveUserInfoKey";

class UIKeyboard {
 public:
  static constexpr CGFloat kHeight = 216;
  static constexpr NSTimeInterval kAnimationDuration = 0.25;
  static constexpr long kAnimationCurve = 7;

  static UIKeyboard& shared();

  bool isVisible() const { return visible_; }
  // On screen while visible, else just below the screen.
  CGRect frame() const { return frame_; }
  std::shared_ptr<UIResponder> owner() const { return owner_.lock(); }
  // The input view on show instead of the keys (null: the system keys).
  std::shared_ptr<UIView> inputView() const { return inputView_; }
  // The window the input view shows in.
  std::shared_ptr<UIWindow> window() const { return window_; }

  // Shows (or re-shows) the keyboard for `owner` with its input view.
  void showFor(const std::shared_ptr<UIResponder>& owner, const std::shared_ptr<UIView>& inputView);
  // Hides it when `owner` is the one it shows for, unless a hand-over runs.
  void hideFor(const UIResponder* owner);

  // While one lives, an input that resigns leaves the keyboard up: another is
  // about to take it.
  class Handover {
   public:
    Handover() : previous_(shared().handingOver_) { shared().handingOver_ = true; }
    ~Handover() { shared().handingOver_ = previous_; }
    Handover(const Handover&) = delete;
    Handover& operator=(const Handover&) = delete;

   private:
    bool previous_;
  };

  void resetForTesting();

 private:
  UIKeyboard();
  void post(const char* name, const CGRect& begin, const CGRect& end) const;
  void placeInputView(const std::shared_ptr<UIView>& inputView, const CGRect& frame);
  static CGRect screenFrame(CGFloat height, bool shown);

  bool visible_ = false;
  bool handingOver_ = false;
  CGRect frame_;
  std::weak_ptr<UIResponder> owner_;
  std::shared_ptr<UIView> inputView_;
  std::shared_ptr<UIWindow> window_;
};
