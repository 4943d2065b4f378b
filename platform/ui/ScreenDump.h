#pragma once
// The screen as text: the alerts and panels showing (newest first), then the visible
// view tree of a window, one view a line, indented by depth:
//
//   #0 UIWindow (0,0,320,568)
//     #1 UIView (0,0,320,568)
//       #2 UIButton (20,100,280,44) "登录" image=btn_bg selected disabled badge="3"
//
// A line holds the index (what `tap #N` takes), the kind, the frame in the
// superview's coordinates, then the text or title, the image's name and the
// state words the view reports. Hidden views, views at alpha below 0.01 and
// views wholly outside the window or a clipping ancestor are left out.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/DumpLine.h"

class UIView;
class UIWindow;

namespace ScreenDump {

struct Entry {
  int index = 0;
  int depth = 0;
  std::shared_ptr<UIView> view;
  DumpLine line;
  // The part of the view on screen, in window coordinates.
  CGRect visibleRect;
};

std::vector<Entry> entries(const std::shared_ptr<UIWindow>& window);
// The platform's alerts and sheets showing (newest first), then the panels
// (ModalPanel) of `window` (the key window when null), the top one first, each
// with its buttons as `[N] "title"`.
std::string describeAlerts(const std::shared_ptr<UIWindow>& window = nullptr);
// The same with the panels among a window's `entries`, read once for the
// alerts and the tree.
std::string describeAlerts(const std::vector<Entry>& entries);
// Entries as lines, each indented by its depth plus `depthOffset`.
std::string describeEntries(const std::vector<Entry>& entries, int depthOffset = 0);
// The key window when `window` is null.
std::string describe(const std::shared_ptr<UIWindow>& window = nullptr);
// A number as the dump writes it: whole numbers without a point, else up to two decimals.
std::string formatNumber(double value);
// A text as the dump writes it: in double quotes, with \" \\ and \n escaped; a
// text longer than a dump quotes keeps its start and is marked `text-cut`.
std::string quote(const std::string& text);
// One entry's line without its index, frame and indent: kind, text, image, state.
std::string describeContent(const DumpLine& line);

}  // namespace ScreenDump
