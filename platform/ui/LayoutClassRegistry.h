#pragma once
// Classes by name, for layout files. A file names the class of each object
// it holds (platform classes and the app's own, such as TypeTextField); the
// registry knows how to make one, and which properties, outlets and actions a
// class (or any of its registered bases) offers. The platform registers its
// own classes; the app registers its classes at start-up, before any file is
// loaded. Screens and other owners of a file are registered too (without a
// maker), so that the file can fill their outlets and name their actions.
//
//   LayoutClassRegistry::registerClass<FansTableViewCell>("FansTableViewCell", "UITableViewCell")
//       .outlet("nameLabel", &FansTableViewCell::setNameLabel)
//       .action("follow:", &FansTableViewCell::follow);

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/foundation/Value.h"
#include "platform/ui/LayoutValues.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIView.h"

class LayoutClassRegistry {
 public:
  using Object = std::shared_ptr<UIResponder>;
  // Makes an object the way a file makes it (the decoding initialiser).
  using Maker = std::function<std::shared_ptr<UIView>()>;
  // NO when the value is not of the kind the outlet holds.
  using OutletSetter = std::function<bool(UIResponder& self, const Object& value)>;
  using Action = std::function<void(UIResponder& self, UIControl& sender)>;
  // NO when the value cannot be read.
  using PropertySetter = std::function<bool(UIResponder& self, const Value& value)>;

  struct ClassInfo {
    std::string name;
    std::string base;
    Maker make;
    std::map<std::string, OutletSetter> outlets;
    std::map<std::string, Action> actions;
    std::map<std::string, PropertySetter> properties;
  };

  template <typename T>
  class Builder {
   public:
    explicit Builder(ClassInfo& info) : info_(info) {}

    // An outlet filled through a setter taking a shared pointer to V.
    template <typename V>
    Builder& outlet(const std::string& name, std::function<void(T&, const std::shared_ptr<V>&)> set) {
      info_.outlets[name] = [set = std::move(set)](UIResponder& self, const Object& value) {
        auto typed = std::dynamic_pointer_cast<V>(value);
        auto* target = dynamic_cast<T*>(&self);
        if ((value && !typed) || !target) return false;
        set(*target, typed);
        return true;
      };
      return *this;
    }
    template <typename V, typename C>
    Builder& outlet(const std::string& name, void (C::*setter)(const std::shared_ptr<V>&)) {
      return outlet<V>(name, [setter](T& self, const std::shared_ptr<V>& v) { (self.*setter)(v); });
    }
    template <typename V, typename C>
    Builder& outlet(const std::string& name, void (C::*setter)(std::shared_ptr<V>)) {
      return outlet<V>(name, [setter](T& self, const std::shared_ptr<V>& v) { (self.*setter)(v); });
    }

    Builder& action(const std::string& name, std::function<void(T&, UIControl&)> fn) {
      info_.actions[name] = [fn = std::move(fn)](UIResponder& self, UIControl& sender) {
        if (auto* target = dynamic_cast<T*>(&self)) fn(*target, sender);
      };
      return *this;
    }
    template <typename C>
    Builder& action(const std::string& name, void (C::*method)(UIControl&)) {
      return action(name, [method](T& self, UIControl& sender) { (self.*method)(sender); });
    }
    template <typename C>
    Builder& action(const std::string& name, void (C::*method)()) {
      return action(name, [method](T& self, UIControl&) { (self.*method)(); });
    }

    // A property read with LayoutValues::read<V>.
    template <typename V>
    Builder& property(const std::string& name, std::function<void(T&, const V&)> set) {
      info_.properties[name] = [set = std::move(set)](UIResponder& self, const Value& value) {
        auto read = LayoutValues::read<V>(value);
        auto* target = dynamic_cast<T*>(&self);
        if (!read || !target) return false;
        set(*target, *read);
        return true;
      };
      return *this;
    }
    // A property with its own reading (enumerations and the like).
    Builder& rawProperty(const std::string& name, std::function<bool(T&, const Value&)> set) {
      info_.properties[name] = [set = std::move(set)](UIResponder& self, const Value& value) {
        auto* target = dynamic_cast<T*>(&self);
        return target && set(*target, value);
      };
      return *this;
    }

   private:
    ClassInfo& info_;
  };

  // Registers (or extends) the class `name` whose base is `base` (empty for a
  // root). Views that can be default-constructed get a maker unless one is given.
  template <typename T>
  static Builder<T> registerClass(const std::string& name, const std::string& base, Maker make = nullptr) {
    if constexpr (std::is_base_of_v<UIView, T> && std::is_default_constructible_v<T>) {
      if (!make) make = [] { return std::static_pointer_cast<UIView>(std::make_shared<T>()); };
    }
    return Builder<T>(add(name, base, std::move(make)));
  }

  static const ClassInfo* find(const std::string& name);
  // Searches the class, then its bases.
  static const OutletSetter* findOutlet(const std::string& className, const std::string& outlet);
  static const Action* findAction(const std::string& className, const std::string& action);
  static const PropertySetter* findProperty(const std::string& className, const std::string& property);
  // The registered class an object belongs to: its own class when registered,
  // else the nearest platform class it derives from.
  static std::string classNameOf(const UIResponder& object);

 private:
  static ClassInfo& add(const std::string& name, const std::string& base, Maker make);
};
