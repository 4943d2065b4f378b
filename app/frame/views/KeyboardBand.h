#pragma once
// The clear band a comment bar lays over its screen while its field is
// edited: 200 points under the 64-point top bar, where a tap closes the
// keyboard. It comes with every editing that begins, whatever the field
// holds: a text past the length limit must stay in reach to be shortened,
// cleared or sent, and a bar that waits below the screen only comes up with
// an editing. It goes when the editing ends, so it never lies unseen over the
// screen and takes its taps.
//
//   bool textViewShouldBeginEditing(UITextView&) {
//     KeyboardBand::lay(tempBtn_, view(), buttonPanel_, self, [weak] { ... downKeyboard(); });
//     return true;
//   }
//   bool textViewShouldEndEditing(UITextView&) { KeyboardBand::lift(tempBtn_); return true; }

#include <functional>
#include <memory>

#include "platform/foundation/Geometry.h"

class UIButton;
class UIView;

namespace KeyboardBand {

inline constexpr CGFloat kTop = 64;
inline constexpr CGFloat kHeight = 200;

// Puts a new band (0, 64, the bar's width, 200) on `host` in place of
// `band`, then brings `bar` to the front. A tap on it runs `closeKeyboard`
// while `owner` lives (the owner is held weakly, as a control's target).
void lay(std::shared_ptr<UIButton>& band, const std::shared_ptr<UIView>& host, const std::shared_ptr<UIView>& bar,
         const std::shared_ptr<void>& owner, std::function<void()> closeKeyboard);

// Takes the band off its screen and lets it go; nothing when there is none.
void lift(std::shared_ptr<UIButton>& band);

}  // namespace KeyboardBand
