#pragma once
// Opens a work named only by its id on the detail page ("正文"), once the
// server has sent it: the one way the users page, find friends, the notices
// and a tag's works go from an id to the page.

#include <memory>
#include <string>

class UIViewController;

namespace WorkOpener {

// The table an activity's work is filed under; any other is a square work.
inline constexpr const char* kActivityWorkTable = "ActivityGroupPic";

// Asks for the work `groupId` (an activity's work when `activityWork`) and,
// once it has arrived, pushes its detail page on `opener`'s stack (the root
// stack when the opener has none). Nothing opens once the opener is gone. A
// square work the server refuses shows the server's reason in an alert.
void open(const std::string& groupId, bool activityWork, const std::shared_ptr<UIViewController>& opener);

}  // namespace WorkOpener
