#pragma once
// What the device shell's fingers (`tap`, `double-tap`, `long-press`,
// `pinch`, `swipe #N`, `link`) touch for what a person names:
//
//   #N           view N of the printed screen
//   TEXT         a view showing TEXT, its outer blanks ignored ("评论" finds
//                " 评论"); when none shows exactly that, the views whose
//                text starts with it, if they all show one text ("下一步"
//                finds "下一步(3)")
//   image=NAME   a view showing the picture NAME (its file name with or
//                without the extension), or the system item NAME of a bar
//                button ("image=search")
//   kind=KIND    a view of that kind as the screen prints it
//                ("kind=AvatarImageView")
//
// Among the views that match, those that take touches (a control, a cell, a
// view with a gesture recogniser, or a view inside one) come before plain
// ones. A name acts only when it names one target: views where the finger
// lands on one same control or cell (a label over its button, a title
// inside its row) are one target; matches in several places (the 回复
// button of every row) are refused with each one's number and where it is,
// so that `#N` chooses. A view counts only where a finger at the middle of
// its part on screen reaches it, or, for a view inside a cell or item,
// reaches that same cell (the cell then takes the touch, as it would from a
// finger on its label). A picture or label that takes no touches and is
// drawn on top there passes the touch to what takes touches beneath it, as
// a finger on it would (the raised camera picture over a tab bar's centre
// button), with a note naming that view.
//
// A tap that lands where nothing takes it (a name beside the avatar that
// opens a profile) is made as a finger makes it; the shell then says so,
// naming what in the same row does take a tap (nothingTookTheTap).
//
// `#N` is taken as named, unless another view is drawn over its middle:
// then nothing is touched and the problem says where the finger would have
// landed (a photo browser lying over the screen, say).

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/ui/ScreenDump.h"

class UIView;

class UIWindow;

// A view a finger can touch, in the window that shows it.
struct ShellSpot {
  std::shared_ptr<UIWindow> window;
  ScreenDump::Entry entry;
};

namespace ShellTargets {

struct Found {
  bool found = false;
  ShellSpot spot;
  // Where the finger goes, in the window's coordinates.
  CGPoint point;
  // A line for the person ("note: ..."), or empty.
  std::string note;
  // Why nothing was found.
  std::string problem;
};

// `verb` names the command in notes and problems. The first spot is the key
// window's own; spots of another window are on the keyboard's board.
Found find(const std::vector<ShellSpot>& spots, const std::string& verb, const std::string& what);

// What closes a screen shown over the others as a person would close it: a
// back button, or a control titled 关闭, 取消 or 返回 (Close, Cancel, Back)
// or "×" (a modal view's close button), the system cancel or stop item, or a picture named for closing ("close",
// "cancel", "back" or a left arrow "arrowleft" in its name); the top-most a finger reaches (a panel's
// own cancel when one lies over the screen), with a note naming it.
Found findClose(const std::vector<ShellSpot>& spots);

// What takes a screen back in its navigation stack as a finger does, among
// the views inside `within` (a navigation bar's left items, or a screen's own
// view while its bar is hidden): a back button, or a control that names a way
// out as findClose finds one ("返回", "取消", a left arrow picture), the
// top-most a finger reaches, with a note naming it. `found` is false when
// there is none (the caller says why).
Found findWayBack(const std::vector<ShellSpot>& spots, const std::vector<std::shared_ptr<UIView>>& within);

// The views the key window shows over every screen by themselves, not as a
// screen's view (a photo browser, a panel over a dimmed screen, a progress
// note): its subviews after the last screen's, bottom first.
std::vector<std::shared_ptr<UIView>> overlays(const std::shared_ptr<UIWindow>& window);

// What `back` touches to close what lies over every screen: a close or
// cancel button in it as findClose finds one, else the top-most part of it
// that takes a single tap (a photo browser closes with a tap on its photo).
// Neither found: `found` is false, with an empty problem when nothing lies
// over the screens.
Found findOverlayClose(const std::vector<ShellSpot>& spots);

// The problem for a name shown in several places a finger reaches: one line
// for what `shows` and how `choose` picks one, then a line for each place,
// with its number and where it is (its row or item and the texts beside it,
// or its point on screen).
std::string severalPlaces(const std::vector<ShellSpot>& spots, const std::vector<const ShellSpot*>& places,
                          const std::string& shows, const std::string& choose);

// How the screen names a view: "#12 UIButton "下一步(3)"", or by its picture
// when it shows no text: "#44 UIImageView image=zavo".
std::string named(const ShellSpot& spot);

// What a finger at `point` (window coordinates) on `view` lands on when the
// view is drawn on top there but lets touches through to another view that
// takes touches (a control, a cell, a view with a gesture recogniser); null
// otherwise.
std::shared_ptr<UIView> touchedThrough(const std::shared_ptr<UIWindow>& window, const std::shared_ptr<UIView>& view,
                                       CGPoint point);

// Whether the view a finger lands on at `point` (window coordinates), or a
// view around it, is an enabled control: something that takes a tap, whether
// or not what it does shows.
bool controlTakesTapAt(const std::shared_ptr<UIWindow>& window, CGPoint point);

// The note for a tap at `point` on `tapped` after which nothing on the screen
// changed, nothing showed for a moment and nothing was asked of the server:
// nothing there takes a tap. Inside a row or item, it names the views of that
// row or item that do take a tap (enabled controls and views with a
// single-tap recogniser a finger reaches, each by the view it fills: an
// avatar rather than the control laid over it), so that the person finds the
// one meant ("nothing here takes a tap ...; in its row 0.0, #6
// AvatarImageView ... takes taps").
std::string nothingTookTheTap(const std::vector<ShellSpot>& spots, const ShellSpot& tapped, CGPoint point);

// A view number or count: digits only, not negative.
bool parseIndex(const std::string& text, long& out);
// A rectangle with no area.
bool isBlankRect(const CGRect& rect);
CGPoint centre(const CGRect& rect);
// What a finger at `point` (window coordinates) would touch.
std::shared_ptr<UIView> hitAt(const std::shared_ptr<UIWindow>& window, CGPoint point);

// The text without the double quotes around it (which keep its blanks).
std::string unquote(const std::string& text);
// Without blanks at either end.
std::string trim(const std::string& text);

}  // namespace ShellTargets
