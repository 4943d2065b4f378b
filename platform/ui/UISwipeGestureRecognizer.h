/*
 * Declares the swipe settings that the touch handlers compare against: a mask of allowed
 * directions and the number of fingers allowed at the start.
 */
#pragma once
// Recognises a finger sliding at least `minimumDistance` points along one of
// its allowed directions, more along that axis than across it.

#include "platform/ui/UIGestureRecognizer.h"

class UISwipeGestureRecognizer : public UIGestureRecognizer {
 public:
  static std::shared_ptr<UISwipeGestureRecognizer> initWithTarget_action(const std::shared_ptr<void>& target,
                                                                         const std::string& action, Action fn);

  std::uint32_t direction() const { return direction_; }
  // Direction values are bits, so several can be OR'd together; the default allows a rightward
  // swipe only.
  void setDirection(std::uint32_t direction) { direction_ = direction; }
  NSUInteger numberOfTouchesRequired() const { return touches_; }
  // Zero is stored as one, so at least one finger is always allowed.
  void setNumberOfTouchesRequired(NSUInteger n) { touches_ = n == 0 ? 1 : n; }

  // Window points, applied to whichever axis the finger moved along more.
  static constexpr CGFloat minimumDistance = 50;

 protected:
  void touchesBegan_withEvent(const UITouchSet& touches, UIEvent* event) override;
  void touchesMoved_withEvent(const UITouchSet& touches, UIEvent* event) override;
  void touchesEnded_withEvent(const UITouchSet& touches, UIEvent* event) override;

 private:
  void check(const UITouchSet& touches, bool final);

  std::uint32_t direction_ = UISwipeGestureRecognizerDirectionRight;
  NSUInteger touches_ = 1;
};
