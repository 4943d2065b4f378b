/*
 * Declares the action sheet on top of ModalAlert. It has a factory, accessors for the special
 * button indices and the style, show calls that all lead to showInView, and protected notify
 * overrides through which the shared alert machinery reaches the delegate. UIActionSheetDelegate
 * gives every callback an empty default, so a delegate overrides only the calls it needs.
 */
#pragma once
// An action sheet: buttons indexed destructive first, then the others, then
// cancel last; a delegate held weakly; shown from a view, tab bar or toolbar.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ModalAlert.h"

class UIActionSheet;
class UIView;

class UIActionSheetDelegate {
 public:
  virtual ~UIActionSheetDelegate() = default;
  virtual void actionSheet_clickedButtonAtIndex(UIActionSheet&, NSInteger) {}
  virtual void actionSheetCancel(UIActionSheet&) {}
  virtual void willPresentActionSheet(UIActionSheet&) {}
  virtual void didPresentActionSheet(UIActionSheet&) {}
  virtual void actionSheet_willDismissWithButtonIndex(UIActionSheet&, NSInteger) {}
  virtual void actionSheet_didDismissWithButtonIndex(UIActionSheet&, NSInteger) {}
};

class UIActionSheet : public ModalAlert {
 public:
  static std::shared_ptr<UIActionSheet> initWithTitle_delegate_cancelButtonTitle_destructiveButtonTitle_otherButtonTitles(
      const std::string& title, const std::shared_ptr<UIActionSheetDelegate>& delegate,
      const std::optional<std::string>& cancelButtonTitle, const std::optional<std::string>& destructiveButtonTitle,
      const std::vector<std::string>& otherButtonTitles);

  std::string kind() const override { return "UIActionSheet"; }

  std::shared_ptr<UIActionSheetDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<UIActionSheetDelegate>& d) { delegate_ = d; }
  NSInteger destructiveButtonIndex() const { return destructiveIndex_; }
  void setDestructiveButtonIndex(NSInteger i) { destructiveIndex_ = i; }
  NSInteger firstOtherButtonIndex() const { return firstOther_; }
  UIActionSheetStyle actionSheetStyle() const { return style_; }
  void setActionSheetStyle(UIActionSheetStyle s) { style_ = s; }

  void showInView(const std::shared_ptr<UIView>& view);
  // The tab bar and the toolbar are simply recorded as the view shown in. There is no separate
  // placement for them.
  void showFromTabBar(const std::shared_ptr<UIView>& tabBar) { showInView(tabBar); }
  void showFromToolbar(const std::shared_ptr<UIView>& toolbar) { showInView(toolbar); }
  std::shared_ptr<UIView> shownInView() const { return shownIn_.lock(); }
  void dismissWithClickedButtonIndex_animated(NSInteger index, bool animated);

 protected:
  void notifyClicked(NSInteger index) override;
  void notifyWillDismiss(NSInteger index) override;
  void notifyDidDismiss(NSInteger index) override;

 private:
  // Weak: once the delegate is freed, callbacks stop, because each notify locks it first.
  std::weak_ptr<UIActionSheetDelegate> delegate_;
  // -1 means no destructive button. setDestructiveButtonIndex changes only this number, not the
  // buttons.
  NSInteger destructiveIndex_ = -1;
  NSInteger firstOther_ = -1;
  UIActionSheetStyle style_ = UIActionSheetStyle::Automatic;
  // Weak, so shownInView returns null once that view is gone.
  std::weak_ptr<UIView> shownIn_;
};
