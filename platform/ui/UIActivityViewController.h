#pragma once
// The share sheet: made from activity items and the app's own entries
// (UIActivity), presented modally. It lists the entries that can perform with
// the items, the share row first and then the action row, each in the order
// given, and a cancel button; the platform's own entries are not offered here,
// and those excluded are recorded. A choice (a tap on an entry's title, or
// chooseActivityAtIndex) prepares the entry, closes the sheet and performs the
// entry; the completion handler hears once, with the entry's type and whether
// it completed, or with no type when the sheet was cancelled.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"
#include "platform/ui/UIActivity.h"
#include "platform/ui/UIViewController.h"

class UIButton;

class UIActivityViewController : public UIViewController {
 public:
  using CompletionHandler = std::function<void(const std::optional<std::string>& activityType, bool completed)>;
  using CompletionWithItemsHandler = std::function<void(const std::optional<std::string>& activityType, bool completed,
                                                        const std::vector<Value>& returnedItems, const NSError* error)>;

  static std::shared_ptr<UIActivityViewController> initWithActivityItems_applicationActivities(
      std::vector<Value> activityItems, std::vector<std::shared_ptr<UIActivity>> applicationActivities);
  UIActivityViewController(std::vector<Value> activityItems, std::vector<std::shared_ptr<UIActivity>> activities);

  const std::vector<Value>& activityItems() const { return items_; }
  const std::vector<std::shared_ptr<UIActivity>>& applicationActivities() const { return activities_; }
  const std::vector<std::string>& excludedActivityTypes() const { return excluded_; }
  void setExcludedActivityTypes(std::vector<std::string> types) { excluded_ = std::move(types); }
  void setCompletionHandler(CompletionHandler handler) { completion_ = std::move(handler); }
  void setCompletionWithItemsHandler(CompletionWithItemsHandler handler) { completionWithItems_ = std::move(handler); }

  // The entries the sheet lists, in the order shown (share row, then action row).
  std::vector<std::shared_ptr<UIActivity>> shownActivities();
  // A finger on entry `index` of shownActivities, or on the cancel button.
  // NO when the sheet is not on screen or there is no such entry.
  bool chooseActivityAtIndex(std::size_t index);
  bool chooseActivityWithTitle(const std::string& title);
  bool cancel();

  void loadView() override;
  void viewWillAppear(bool animated) override;

  // Called by the chosen entry through activityDidFinish.
  void activityDidFinish(UIActivity& activity, bool completed);

 private:
  bool onScreen() const;
  void choose(const std::shared_ptr<UIActivity>& activity);
  void report(const std::optional<std::string>& type, bool completed);
  void buildRows();

  std::vector<Value> items_;
  std::vector<std::shared_ptr<UIActivity>> activities_;
  std::vector<std::string> excluded_;
  CompletionHandler completion_;
  CompletionWithItemsHandler completionWithItems_;
  std::shared_ptr<UIView> panel_;
  std::vector<std::shared_ptr<UIButton>> buttons_;
  // The entry chosen and not yet finished.
  std::shared_ptr<UIActivity> chosen_;
  bool choosing_ = false;
};
