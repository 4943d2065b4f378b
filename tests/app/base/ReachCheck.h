#pragma once
// Where a finger cannot go on what a window shows, for the tests that open
// every screen. Each fault is one line naming the view as the screen dump
// does (its number, kind and text) and what is wrong with it:
//
//  - a control (a button or other control, a row or item, a text input, a
//    view that takes a gesture by itself) lies on the screen, below the
//    status bar, clear of every bar drawn over it (the navigation bar, the
//    tab bar, a tool bar) and of the keyboard; inside a list that scrolls,
//    within what the list scrolls into view instead;
//  - a list shows its content (its part less its insets, and less what a
//    view around it cuts off) clear of the bars drawn over it; it may reach
//    under the status bar and the keyboard, as long as what it holds obeys
//    the rule above;
//  - a control is what a finger at the middle of its part in reach meets
//    (the view itself or one inside it);
//  - two controls side by side (in the same list, or both outside lists) do
//    not overlap, so a finger on one never lands on the other; a button laid
//    on a row or item on purpose is not beside it;
//  - what a row or item shows stays within it (a row that clips on purpose,
//    as a folded gallery tile, is judged by its controls);
//  - a grid that does not scroll shows all it holds (what lies past its
//    edge, as a likers strip's count item on a row it has no room for, no
//    finger reaches);
//  - a text view inside a list that shows text and takes none shows all of
//    it (its lines with its insets fit it), so a stroke on it moves the
//    list rather than its text;
//  - a view meant to take a tap is not left switched off while everything
//    around it takes touches: an avatar whose owner names the person it
//    opens, a view holding a gesture of its own;
//  - a button a finger can press does something: it has an action, a
//    gesture, or lies in a view that takes a tap (a state shown on a button,
//    as "等待审核", is a button switched off).
//
// Not asked to be reached: views wholly off the screen (an input bar parked
// below it until the keyboard comes), controls switched off or inside a view
// that takes no touches, what lies beneath a modal layer over the whole
// window (a pop-up menu, a modal view, a photo browser), and, while the
// keyboard is up, what lies under a bare button that takes the first tap to
// put it away. A board shown in place of the keys has a window of its own.
//
//   EXPECT_EQ(ReachCheck::faults(window), std::vector<std::string>{}) << ScreenDump::describe(window);

#include <memory>
#include <string>
#include <vector>

class UIWindow;

namespace ReachCheck {

std::vector<std::string> faults(const std::shared_ptr<UIWindow>& window);

}  // namespace ReachCheck
