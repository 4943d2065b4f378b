/*
 * A single input mode is made on first use and shared. Reset changes its language in place, so
 * pointers already held see the reset.
 */
#include "platform/ui/UITextInputMode.h"

std::shared_ptr<UITextInputMode> UITextInputMode::currentInputMode() {
  static const auto mode = std::make_shared<UITextInputMode>();
  return mode;
}

void UITextInputMode::resetForTesting() { currentInputMode()->setPrimaryLanguage("en-US"); }
