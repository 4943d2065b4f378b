/*
 * Reaches the root navigation stack by going from the shared application to its delegate's window
 * and then to that window's root screen, yielding null at any missing step.
 */
#include "app/frame/views/RootNavigation.h"

#include "platform/foundation/Log.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"

namespace RootNavigation {

std::shared_ptr<UINavigationController> navigationController() {
  const auto delegate = UIApplication::sharedApplication().delegate();
  const auto window = delegate ? delegate->window() : nullptr;
  // dynamic_pointer_cast gives null when the root screen is not a navigation controller.
  return window ? std::dynamic_pointer_cast<UINavigationController>(window->rootViewController()) : nullptr;
}

void push(const std::shared_ptr<UIViewController>& controller) {
  if (const auto navigation = navigationController()) {
    navigation->pushViewController_animated(controller, true);
  } else {
    // The screen's title is read here, so controller must not be null.
    LOG_WARN("no root navigation controller to push {} onto", controller->title());
  }
}

}  // namespace RootNavigation
