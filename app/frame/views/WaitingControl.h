#pragma once
// A control whose tap has sent a write (a like, a follow, a join, a pass, a
// send button): while the call is out it keeps showing what it shows and
// takes no taps; once the answer has come it takes taps again. Every write
// control waits this way (see WritesInFlight for the item itself, which a
// redrawn control or another screen may show).
//
// A control that shows an item (a work's like, a user's follow, an
// activity's join, a participant's review) waits through `follow`, never
// through a bare hold: it then waits while a call is out for its item,
// whichever screen sent it (also when it was drawn before the call began, on
// a screen underneath), and takes taps again when the call ends, on every
// screen that drew it, also one left while the call was out.

#include <memory>
#include <string>

class UIControl;
class UIView;

namespace WaitingControl {

// Takes no taps, showing the state it shows now (a button's title and
// picture of that state, not its disabled look).
void hold(UIControl& control);
// Takes taps again, if it still lives.
void release(const std::weak_ptr<UIView>& control);
void release(UIControl& control);
// hold when `waiting`, else release.
void show(UIControl& control, bool waiting);

// Binds `control` to `item` (WritesInFlight's name for it) and draws it: it
// waits while a write is out for the item, from when the call begins
// (drawn before) or when it is drawn (drawn meanwhile), and takes taps again
// when that call ends (WritesInFlight::observe), wherever the control is
// then. Called by the sender once its ticket is taken, and by every drawing
// of the control (a redrawn or reused row binds it to the item it now shows,
// letting go of a wait held for the earlier one). Draw the control's own
// "takes no taps" (a closed sign-up) first: a control found taking no taps
// for another reason is left as it is, and is never given back by the end.
void follow(UIControl& control, const std::string& item);
// The control shows no item any more; a wait held for its item is given back.
void unfollow(UIControl& control);

}  // namespace WaitingControl
