/*
 * Plain value types describing a notification request. A category keeps a list of actions per
 * action context. The settings pair a bitmask of UIUserNotificationType values with a list of
 * categories. Every type defaults operator==, so two requests can be compared member by member.
 */
#pragma once
// What the app asks to be allowed for remote notifications: the types (alert,
// badge, sound) and categories of actions shown with a notification.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/UITypes.h"

enum class UIUserNotificationActivationMode { Foreground = 0, Background = 1 };
enum class UIUserNotificationActionContext { Default = 0, Minimal = 1 };

struct UIUserNotificationAction {
  std::string identifier;
  std::string title;
  UIUserNotificationActivationMode activationMode = UIUserNotificationActivationMode::Foreground;
  bool authenticationRequired = false;
  bool destructive = false;
  bool operator==(const UIUserNotificationAction&) const = default;
};

struct UIUserNotificationCategory {
  std::string identifier;
  // Keyed by context, so each context holds at most one list.
  std::map<UIUserNotificationActionContext, std::vector<UIUserNotificationAction>> actions;

  void setActions_forContext(std::vector<UIUserNotificationAction> list, UIUserNotificationActionContext context) {
    // Replaces any list already stored for that context; it does not append.
    actions[context] = std::move(list);
  }
  std::vector<UIUserNotificationAction> actionsForContext(UIUserNotificationActionContext context) const {
    auto it = actions.find(context);
    // Returns a copy; a context never set yields an empty list rather than an error.
    return it == actions.end() ? std::vector<UIUserNotificationAction>{} : it->second;
  }
  bool operator==(const UIUserNotificationCategory&) const = default;
};

struct UIUserNotificationSettings {
  // A bitmask of UIUserNotificationType values; Alert | Badge | Sound gives 7.
  std::uint32_t types = UIUserNotificationTypeNone;
  std::vector<UIUserNotificationCategory> categories;

  static UIUserNotificationSettings settingsForTypes_categories(std::uint32_t types,
                                                                std::vector<UIUserNotificationCategory> categories) {
    // Aggregate initialisation in member order: types first, then categories.
    return {types, std::move(categories)};
  }
  bool operator==(const UIUserNotificationSettings&) const = default;
};

enum class UIBackgroundFetchResult { NewData = 0, NoData = 1, Failed = 2 };
