#pragma once
// A person's way into a screen, for the tests of screens: a finger on the
// input or the picture (window hit-testing, so one that is covered, off
// screen or switched off cannot be reached), then the keys. Setting a
// field's text or calling its delegate would skip both, and with them the
// faults a user meets: an input nobody can tap, a change that is never
// announced, a limit that typing hits.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UITypes.h"

class LinkLabel;
class PopMenu;
class UISegmentedControl;
class UIView;

namespace UserInput {

// A finger on the input (a text field, text view or search bar); it must
// then have the keyboard, which is let come up.
::testing::AssertionResult tapInput(const std::shared_ptr<UIView>& input);
// A finger on the input, everything in it selected and deleted with the
// delete key, then `text` typed key by key ("\n" presses return).
::testing::AssertionResult typeInto(const std::shared_ptr<UIView>& input, const std::string& text);
// A finger on the top-most view of the key window showing the picture
// `image` (a bar button's icon, the comment bars' emoji toggle "smile2"),
// then the run loop moves on a second so what it opens has come in.
::testing::AssertionResult tapPicture(const std::string& image);

// A finger on the link showing `text` in the label (window hit-testing, so a
// label that is covered or off screen cannot be reached), lifted where it
// came down: the label's selection handler runs as a person's tap runs it.
::testing::AssertionResult tapLink(const std::shared_ptr<LinkLabel>& label, const std::string& text);

// A finger on segment `index` of the control (window hit-testing, as a
// person's): it selects the segment and sends value-changed when it was not
// selected, and nothing when it was.
::testing::AssertionResult tapSegment(const std::shared_ptr<UISegmentedControl>& control, NSInteger index);

// The titles on the pop-up menu's buttons, in their order; none while it is
// not showing. Its items are pressed by their titles (Finger::tap).
std::vector<std::string> menuTitles(const PopMenu& menu);
// A finger on the pop-up menu beside its items: it closes without a choice.
::testing::AssertionResult tapBesideMenuItems(const std::shared_ptr<PopMenu>& menu);

}  // namespace UserInput
