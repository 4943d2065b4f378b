#pragma once
// A control whose tap has sent a write (a like, a follow, a join, a pass, a
// send button): while the call is out it keeps showing what it shows and
// takes no taps; once the answer has come it takes taps again. Every write
// control waits this way (see WritesInFlight for the item itself, which a
// redrawn control or another screen may show).

#include <memory>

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

}  // namespace WaitingControl
