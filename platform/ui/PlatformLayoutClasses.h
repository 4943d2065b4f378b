#pragma once
// The platform's own classes in the layout-file registry: their makers,
// properties and outlets.

#include <string>

class UIResponder;

namespace PlatformLayoutClasses {

void registerAll();
// The most derived platform class the object belongs to ("UIView" at least,
// empty for an object that is not a view or a screen).
std::string nearestPlatformClass(const UIResponder& object);

}  // namespace PlatformLayoutClasses
