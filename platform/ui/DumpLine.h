#pragma once
// What the screen dump prints for one view: its kind and frame, and what it
// shows. Views fill in their own text, image and state through
// UIView::describeForDump.

#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"

struct DumpLine {
  // A dump quotes at most this much of a text (UTF-16 units, to the last
  // break between characters there): more than a screen shows of it. A text
  // cut, here or by its view, is marked with this state word.
  static constexpr unsigned long kMostQuotedUnits = 1000;
  static constexpr const char* kTextCut = "text-cut";

  std::string kind;
  CGRect frame;
  // The text or title the view shows (tap "TEXT" finds views by it).
  std::string text;
  // The resource name of the image it shows.
  std::string image;
  // State words printed after the rest: "selected", "disabled", "badge=\"3\"".
  std::vector<std::string> flags;
  // A control that is switched off, which `tap TEXT` skips.
  bool disabled = false;
};
