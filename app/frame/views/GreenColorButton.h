#pragma once
// The green action button placed in layout files: green with rounded
// corners, light grey while disabled. It styles itself when the file wakes
// it, from the frame the file gave it.

#include <memory>

#include "platform/ui/UIButton.h"

class GreenColorButton : public UIButton {
 public:
  explicit GreenColorButton(const CGRect& frame = CGRectZero) : UIButton(frame) {}

  void awakeFromNib() override;

  static void registerLayoutClass();
};
