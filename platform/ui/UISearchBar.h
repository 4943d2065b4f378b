#pragma once
// A search field in a bar: text, placeholder and an optional cancel button.
// A finger on the bar gives it the keyboard (when the delegate allows): the
// system keys come up as for a text field, and go when it resigns or leaves
// its window;
// typed text goes into it and is announced; setting the text by code is not.
// Search controllers follow the bar as listeners beside its delegate.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/UISearchBarDelegate.h"
#include "platform/ui/UIView.h"

enum class UISearchBarStyle { Default = 0, Prominent, Minimal };

class UISearchBar : public UIView {
 public:
  // A search controller's view of the bar.
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void searchBarDidBeginEditing(UISearchBar&) {}
    virtual void searchBarDidChangeText(UISearchBar&) {}
    virtual void searchBarDidPressSearch(UISearchBar&) {}
    virtual void searchBarDidPressCancel(UISearchBar&) {}
  };

  static std::shared_ptr<UISearchBar> initWithFrame(const CGRect& frame) { return std::make_shared<UISearchBar>(frame); }
  explicit UISearchBar(const CGRect& frame = CGRectMake(0, 0, 320, 44)) : UIView(frame) {}

  const std::string& text() const { return text_; }
  void setText(const std::string& text) { text_ = text; }
  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(const std::string& p) { placeholder_ = p; }
  const std::string& prompt() const { return prompt_; }
  void setPrompt(const std::string& p) { prompt_ = p; }
  bool showsCancelButton() const { return showsCancel_; }
  void setShowsCancelButton(bool on) { showsCancel_ = on; }
  void setShowsCancelButton_animated(bool on, bool) { showsCancel_ = on; }
  std::optional<UIColor> barTintColor() const { return barTint_; }
  void setBarTintColor(std::optional<UIColor> c) { barTint_ = c; }
  UISearchBarStyle searchBarStyle() const { return style_; }
  void setSearchBarStyle(UISearchBarStyle s) { style_ = s; }

  std::shared_ptr<UISearchBarDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<UISearchBarDelegate>& d) { delegate_ = d; }
  void addListener(const std::weak_ptr<Listener>& listener);

  // The bar's own width, 44 high.
  CGSize sizeThatFits(CGSize size) const override;

  bool canBecomeFirstResponder() const override { return true; }
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  // Typing (the device shell's `type`).
  bool insertText(const std::string& text) override;

  // ---- Drivers
  void deleteBackward();
  void pressSearchButton();
  void pressCancelButton();
  // The clear button in the field.
  void clearText();

  void touchesEnded_withEvent(const UITouchSet& touches, UIEvent* event) override;
  void willMoveToWindow(const std::shared_ptr<UIWindow>& newWindow) override;
  void describeForDump(DumpLine& line) const override;

 private:
  bool replace(NSRange range, const std::string& replacement, std::string newText);
  // Resigns and tells the delegate, and puts the keyboard away.
  void endEditing();
  template <typename Fn>
  void tellListeners(const Fn& fn);

  std::string text_;
  std::string placeholder_;
  std::string prompt_;
  bool showsCancel_ = false;
  std::optional<UIColor> barTint_;
  UISearchBarStyle style_ = UISearchBarStyle::Default;
  std::weak_ptr<UISearchBarDelegate> delegate_;
  std::vector<std::weak_ptr<Listener>> listeners_;
};
