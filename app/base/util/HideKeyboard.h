#pragma once
// Gestures on a form's background view that put the keyboard away.

#include <memory>

class UIView;

namespace HideKeyboard {
// A tap on the view calls hideKeyboard.
void tapHideKeyboard(const std::shared_ptr<UIView>& view);
// A swipe down (up) on the view calls hideKeyboard.
void swipeDownHideKeyboard(const std::shared_ptr<UIView>& view);
void swipeUpHideKeyboard(const std::shared_ptr<UIView>& view);
// Every direct subview resigns first responder; views nested deeper are
// left alone.
void hideKeyboard(UIView& view);
}  // namespace HideKeyboard
