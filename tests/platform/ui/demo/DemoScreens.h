#pragma once
// A small set of screens standing in for the app's own in the device shell and
// screen dump tests: a welcome screen whose "登录" pushes two tabs; the first
// tab deletes after a confirming alert, the second shows a badge.

#include <memory>

#include "platform/ui/UINavigationController.h"

// The welcome screen at the root of a navigation stack.
std::shared_ptr<UINavigationController> makeDemoApp();
