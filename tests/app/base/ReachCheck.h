#pragma once
// Where a finger cannot go on what a window shows, for the tests that open
// every screen. Each fault is one line naming the view as the screen dump
// does (its number, kind and text) and what is wrong with it:
//
//  - a control (a button or other control, a row or item, a view that takes
//    gestures, a text input) and a list that scrolls lie on the screen,
//    below the status bar and clear of every bar drawn over them (the
//    navigation bar, the tab bar, a tool bar) and of the keyboard; inside a
//    list, within what the list scrolls into view (a list's own part on
//    screen, less its insets, must lie so itself);
//  - a control is what a finger at the middle of its part in reach meets
//    (the view itself or one inside it);
//  - two controls side by side do not overlap, so a finger on one never
//    lands on the other;
//  - a row's or item's content stays within it.
//
// Views wholly off the screen (an input bar parked below it until the
// keyboard comes), controls switched off or inside a view that takes no
// touches, and what lies beneath a modal layer over the whole window (a
// pop-up menu, a modal view, a photo browser) are not asked to be reached.
//
//   EXPECT_EQ(ReachCheck::faults(window), std::vector<std::string>{}) << ScreenDump::describe(window);

#include <memory>
#include <string>
#include <vector>

class UIWindow;

namespace ReachCheck {

std::vector<std::string> faults(const std::shared_ptr<UIWindow>& window);

}  // namespace ReachCheck
