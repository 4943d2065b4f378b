#pragma once
// The one navigation stack every screen pushes on: the root screen of the
// application delegate's window.

#include <memory>

class UINavigationController;
class UIViewController;

namespace RootNavigation {

// Null before the window is built (or when its root is not a navigation stack).
std::shared_ptr<UINavigationController> navigationController();
// Pushes animated; logs and drops the screen when there is no stack.
void push(const std::shared_ptr<UIViewController>& controller);

}  // namespace RootNavigation
