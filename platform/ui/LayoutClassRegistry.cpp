/*
 * Keeps every registered class in one map keyed by name. The map is filled on first use: the first
 * call to classes registers the platform's classes before it answers. Outlet, action and property
 * lookups walk from a class to its base, by name, until the key is found. add merges into an
 * existing entry, so registering a name again extends that entry.
 */
#include "platform/ui/LayoutClassRegistry.h"

#include <typeinfo>

#include "platform/ui/PlatformLayoutClasses.h"
#include "platform/ui/TypeName.h"

namespace {

std::map<std::string, LayoutClassRegistry::ClassInfo>& classes() {
  static std::map<std::string, LayoutClassRegistry::ClassInfo> all;
  static bool platformRegistered = false;
  if (!platformRegistered) {
    // The flag is set before registerAll runs, so a call back into classes() during registration
    // returns the map instead of registering a second time.
    platformRegistered = true;
    PlatformLayoutClasses::registerAll();
  }
  return all;
}

template <typename Map>
const typename Map::mapped_type* lookUp(const std::string& className, const std::string& key,
                                        Map LayoutClassRegistry::ClassInfo::*member) {
  std::string name = className;
  // The depth limit of 64 ends a loop of bases that name each other. An empty base ends the walk
  // at a root. An unregistered class on the way answers null.
  for (int depth = 0; depth < 64 && !name.empty(); ++depth) {
    const auto* info = LayoutClassRegistry::find(name);
    if (!info) return nullptr;
    const auto& map = info->*member;
    if (auto it = map.find(key); it != map.end()) return &it->second;
    name = info->base;
  }
  return nullptr;
}

}  // namespace

LayoutClassRegistry::ClassInfo& LayoutClassRegistry::add(const std::string& name, const std::string& base,
                                                         Maker make) {
  // operator[] creates an empty entry for a new name. An empty base or a null maker leaves the
  // earlier value, so a later registration that adds only outlets keeps the maker.
  auto& info = classes()[name];
  info.name = name;
  if (!base.empty()) info.base = base;
  if (make) info.make = std::move(make);
  return info;
}

const LayoutClassRegistry::ClassInfo* LayoutClassRegistry::find(const std::string& name) {
  const auto& all = classes();
  auto it = all.find(name);
  return it == all.end() ? nullptr : &it->second;
}

const LayoutClassRegistry::OutletSetter* LayoutClassRegistry::findOutlet(const std::string& className,
                                                                         const std::string& outlet) {
  return lookUp(className, outlet, &ClassInfo::outlets);
}

const LayoutClassRegistry::Action* LayoutClassRegistry::findAction(const std::string& className,
                                                                   const std::string& action) {
  return lookUp(className, action, &ClassInfo::actions);
}

const LayoutClassRegistry::PropertySetter* LayoutClassRegistry::findProperty(const std::string& className,
                                                                             const std::string& property) {
  return lookUp(className, property, &ClassInfo::properties);
}

std::string LayoutClassRegistry::classNameOf(const UIResponder& object) {
  // Uses the object's dynamic type, so a registered subclass is found even through a base
  // reference.
  const std::string own = typeNameOf(typeid(object));
  if (find(own)) return own;
  return PlatformLayoutClasses::nearestPlatformClass(object);
}
