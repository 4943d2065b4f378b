#pragma once
// What alerts and action sheets share: title, message, buttons by index, a
// tag, and the registry of those showing (the newest on top). A finger (a
// test or the device shell) presses a button by index or by title.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UITypes.h"

class ModalAlert : public std::enable_shared_from_this<ModalAlert> {
 public:
  virtual ~ModalAlert() = default;

  // "UIAlertView" or "UIActionSheet".
  virtual std::string kind() const = 0;

  const std::string& title() const { return title_; }
  void setTitle(const std::string& t) { title_ = t; }
  const std::string& message() const { return message_; }
  void setMessage(const std::string& m) { message_ = m; }
  const std::vector<std::string>& buttonTitles() const { return buttons_; }
  NSInteger numberOfButtons() const { return static_cast<NSInteger>(buttons_.size()); }
  // Empty for an index out of range.
  std::string buttonTitleAtIndex(NSInteger index) const;
  NSInteger addButtonWithTitle(const std::string& title);
  NSInteger cancelButtonIndex() const { return cancelIndex_; }
  void setCancelButtonIndex(NSInteger i) { cancelIndex_ = i; }
  NSInteger tag() const { return tag_; }
  void setTag(NSInteger tag) { tag_ = tag; }
  bool isVisible() const { return visible_; }

  // A finger on a button: the delegate hears of the click, then of the
  // dismissal. Answers NO when the alert is not showing or has no such button.
  bool tapButtonAtIndex(NSInteger index);
  bool tapButtonWithTitle(const std::string& title);

  static std::vector<std::shared_ptr<ModalAlert>> visibleAlerts();
  static std::shared_ptr<ModalAlert> topAlert();
  static void dismissAllForTesting();

 protected:
  void markShown();
  void markHidden();
  // The delegate calls of a click and a dismissal, in the subclass's terms.
  virtual void notifyClicked(NSInteger index) = 0;
  virtual void notifyWillDismiss(NSInteger index) = 0;
  virtual void notifyDidDismiss(NSInteger index) = 0;
  void dismissWithIndex(NSInteger index, bool clicked);

  std::string title_;
  std::string message_;
  std::vector<std::string> buttons_;
  NSInteger cancelIndex_ = -1;
  NSInteger tag_ = 0;
  bool visible_ = false;
};
