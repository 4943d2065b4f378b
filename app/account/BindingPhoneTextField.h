#pragma once
// The code field of the phone-binding screens: the account field's left icon
// (or a 20-point blank margin without one) and 1-point frame, but in the
// colour its owner gives the layer.

#include "app/account/TypeTextField.h"

class BindingPhoneTextField : public TypeTextField {
 public:
  explicit BindingPhoneTextField(const CGRect& frame = CGRectZero) : TypeTextField(frame) {}

  void drawRect(const CGRect& rect) override;

  static void registerLayoutClass();
};
