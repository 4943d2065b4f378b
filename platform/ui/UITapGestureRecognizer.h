#pragma once
// Recognises a number of taps in one place. A tap with fewer taps than
// required leaves it waiting for the next one; the dispatcher fails it when no
// further tap comes (at once after a complete tap from the drivers, or after
// 0.35 s on the clock for raw touches).

#include "platform/ui/UIGestureRecognizer.h"

class UITapGestureRecognizer : public UIGestureRecognizer {
 public:
  static std::shared_ptr<UITapGestureRecognizer> initWithTarget_action(const std::shared_ptr<void>& target,
                                                                       const std::string& action, Action fn);

  NSUInteger numberOfTapsRequired() const { return taps_; }
  void setNumberOfTapsRequired(NSUInteger n) { taps_ = n == 0 ? 1 : n; }
  NSUInteger numberOfTouchesRequired() const { return touches_; }
  void setNumberOfTouchesRequired(NSUInteger n) { touches_ = n == 0 ? 1 : n; }

  bool isWaitingForMoreTouches() const override;

  // How far a finger may slide and still tap.
  static constexpr CGFloat allowableMovement = 10;

 protected:
  void touchesBegan_withEvent(const UITouchSet& touches, UIEvent* event) override;
  void touchesMoved_withEvent(const UITouchSet& touches, UIEvent* event) override;
  void touchesEnded_withEvent(const UITouchSet& touches, UIEvent* event) override;
  void reset() override { waiting_ = false; }

 private:
  NSUInteger taps_ = 1;
  NSUInteger touches_ = 1;
  bool waiting_ = false;
};
