/*
 * Helpers that act for a person's finger and keys in screen tests, each returning a gtest
 * AssertionResult that names what went wrong. Each finds a point on its target, confirms by window
 * hit testing that the target (or, through landsOn, a view inside it) is what that point meets,
 * then taps through Finger. typeInto starts with tapInput and then edits through UITextInput or a
 * UISearchBar. tapPicture finds its view among the key window's ScreenDump entries, and both
 * tapInput and tapPicture advance the run loop so what the tap sets off has arrived. The menu
 * helpers read a PopMenu's button titles and close it with a tap beside its items.
 */
#include "tests/app/base/UserInput.h"

#include <algorithm>
#include <limits>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Finger.h"
#include "platform/ui/LinkLabel.h"
#include "platform/ui/PopMenu.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UISearchBar.h"
#include "platform/ui/UISegmentedControl.h"
#include "platform/ui/UITextInput.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIWindow.h"

namespace {

// Whether a finger at `point` (window coordinates) lands on `view` or a view
// inside it, not on a view lying over it.
::testing::AssertionResult landsOn(const std::shared_ptr<UIView>& view, CGPoint point, const char* what) {
  // An empty event serves only as the argument hitTest_withEvent takes.
  UIEvent probe({}, 0);
  const auto hit = view->window()->hitTest_withEvent(point, &probe);
  // Success when the hit is the view itself or any view inside it; otherwise the failure names the
  // kind of view that took the point.
  if (hit && (hit == view || hit->isDescendantOfView(view.get()))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "a finger on the " << what << " lands on "
                                       << (hit ? "a " + hit->dumpKind() : std::string("nothing"));
}

}  // namespace

namespace UserInput {

::testing::AssertionResult tapInput(const std::shared_ptr<UIView>& input) {
  if (!input) return ::testing::AssertionFailure() << "no input";
  // The input itself, not a view lying over it, must take the finger.
  CGPoint point;
  // Finger::touchPoint fills `point` and fails when the input lies off screen.
  if (!Finger::touchPoint(input, point)) return ::testing::AssertionFailure() << "the input is not on screen";
  // Checked before tapping, so a covered input reports what lies over it rather than a bare tap
  // failure.
  if (auto lands = landsOn(input, point, "input"); !lands) return lands;
  if (!Finger::tap(input)) return ::testing::AssertionFailure() << "a finger cannot reach the input: " << Finger::lastError();
  // The tap must make the input first responder, which is what brings up the keyboard.
  if (!input->isFirstResponder())
    return ::testing::AssertionFailure() << "the tap did not give the input the keyboard";
  // The keyboard comes up, and a bar riding on it with it, before the keys.
  RunLoopTesting::advance(UIKeyboard::kAnimationDuration);
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult typeInto(const std::shared_ptr<UIView>& input, const std::string& text) {
  // Every typing path starts with a real tap, so an input nobody can reach fails here.
  if (auto tapped = tapInput(input); !tapped) return tapped;
  if (auto* field = dynamic_cast<UITextInput*>(input.get())) {
    // A range from 0 with the largest length asks for all of the text; an input that refuses the
    // selection fails.
    if (!field->setSelection(NSMakeRange(0, std::numeric_limits<unsigned long>::max())))
      return ::testing::AssertionFailure() << "the input does not take a selection";
    // With everything selected, one delete removes it all; an empty input skips the key.
    if (field->hasText() && !field->deleteBackward())
      return ::testing::AssertionFailure() << "the delete key did nothing";
    // Empty `text` leaves the input cleared and reports success.
    if (!text.empty() && !field->type(text)) return ::testing::AssertionFailure() << "the input does not take the keys";
    return ::testing::AssertionSuccess();
  }
  // A search bar is cleared through its clear button and then given the keys in one insert.
  if (auto bar = std::dynamic_pointer_cast<UISearchBar>(input)) {
    // The field's clear button, then the keys.
    if (!bar->text().empty()) bar->clearText();
    if (!text.empty() && !bar->insertText(text)) return ::testing::AssertionFailure() << "the bar does not take the keys";
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "the view takes no text";
}

::testing::AssertionResult tapSegment(const std::shared_ptr<UISegmentedControl>& control, NSInteger index) {
  if (!control) return ::testing::AssertionFailure() << "no segmented control";
  const auto window = control->window();
  if (!window) return ::testing::AssertionFailure() << "the control is on no window";
  const CGRect bounds = control->bounds();
  // The middle of the segment's span along the control.
  CGFloat first = -1, last = -1;
  // Scans the control's middle line one point at a time and keeps the first and last x that fall
  // in segment `index`; for a 200-wide control with two equal segments, index 1 gives 100.5 and
  // 199.5, middle 150.
  for (CGFloat x = 0.5; x < bounds.size.width; x += 1) {
    if (control->segmentAtPoint(CGPointMake(x, CGRectGetMidY(bounds))) != index) continue;
    if (first < 0) first = x;
    last = x;
  }
  if (first < 0) return ::testing::AssertionFailure() << "the control shows no segment " << index;
  // A null view converts to window coordinates, which landsOn and Finger::tap expect.
  const CGPoint point = control->convertPoint_toView(CGPointMake((first + last) / 2, CGRectGetMidY(bounds)), nullptr);
  if (auto lands = landsOn(control, point, "segment"); !lands) return lands;
  if (!Finger::tap(point, window)) return ::testing::AssertionFailure() << Finger::lastError();
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult tapLink(const std::shared_ptr<LinkLabel>& label, const std::string& text) {
  if (!label) return ::testing::AssertionFailure() << "no label";
  const auto& links = label->links();
  // The first link whose text equals `text` is taken.
  const auto link = std::find_if(links.begin(), links.end(), [&](const LinkLabel::Link& l) { return l.text == text; });
  if (link == links.end()) return ::testing::AssertionFailure() << "no link \"" << text << "\" in \"" << label->text() << "\"";
  // A point over the link's middle character, on the label where the finger lands.
  const unsigned long middle = link->range.location + link->range.length / 2;
  const CGRect bounds = label->bounds();
  // Visits the label's points row by row in one-point steps and taps the first one that maps to
  // the middle character.
  for (CGFloat y = 0.5; y < bounds.size.height; y += 1) {
    for (CGFloat x = 0.5; x < bounds.size.width; x += 1) {
      if (label->characterIndexAtPoint(CGPointMake(x, y)) != middle) continue;
      const CGPoint point = label->convertPoint_toView(CGPointMake(x, y), nullptr);
      UIEvent probe({}, 0);
      const auto window = label->window();
      if (!window) return ::testing::AssertionFailure() << "the label is on no window";
      // Stricter than landsOn: the label itself must take the point, not a view inside it.
      if (const auto hit = window->hitTest_withEvent(point, &probe); hit != label)
        return ::testing::AssertionFailure() << "a finger on the link lands on "
                                             << (hit ? "a " + hit->dumpKind() : std::string("nothing (a toast?)"));
      if (!Finger::tap(point, window)) return ::testing::AssertionFailure() << Finger::lastError();
      return ::testing::AssertionSuccess();
    }
  }
  // Reached when no point of the label maps to the middle character.
  return ::testing::AssertionFailure() << "the link \"" << text << "\" is not drawn within the label";
}

::testing::AssertionResult tapPicture(const std::string& image) {
  std::shared_ptr<UIView> shown;
  for (const auto& entry : ScreenDump::entries(UIApplication::sharedApplication().keyWindow()))
    if (entry.line.image == image) shown = entry.view;
  if (!shown) return ::testing::AssertionFailure() << "nothing shows " << image;
  if (!Finger::tap(shown))
    return ::testing::AssertionFailure() << "a finger cannot reach " << image << ": " << Finger::lastError();
  // One second lets what the tap opens come in.
  RunLoopTesting::advance(1);
  return ::testing::AssertionSuccess();
}

std::vector<std::string> menuTitles(const PopMenu& menu) {
  std::vector<std::string> titles;
  // An empty list while the menu is not showing.
  if (!menu.isShowed()) return titles;
  // Counts up from 0 until no button comes back; a button without a title gives "".
  for (NSInteger i = 0; const auto button = menu.buttonForItemAtIndex(i); ++i)
    titles.push_back(button->currentTitle().value_or(""));
  return titles;
}

::testing::AssertionResult tapBesideMenuItems(const std::shared_ptr<PopMenu>& menu) {
  if (!menu || !menu->isShowed()) return ::testing::AssertionFailure() << "the menu is not showing";
  const auto first = menu->buttonForItemAtIndex(0);
  // The top of the first item, or the menu's full height when it has no items.
  const CGFloat itemsTop = first ? first->frame().origin.y : menu->bounds().size.height;
  // Halfway down the bare part above the items, on the menu's middle line.
  const CGPoint point = menu->convertPoint_toView(CGPointMake(menu->bounds().size.width / 2, itemsTop / 2), nullptr);
  if (!Finger::tap(point, menu->window()))
    return ::testing::AssertionFailure() << "a finger cannot reach the menu: " << Finger::lastError();
  // The tap must close the menu; one still showing is a failure.
  if (menu->isShowed()) return ::testing::AssertionFailure() << "the tap beside the items left the menu up";
  return ::testing::AssertionSuccess();
}

}  // namespace UserInput
