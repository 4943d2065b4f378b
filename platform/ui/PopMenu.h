#pragma once
// The animated pop-up icon menu: a dimmed sheet over a view with one button
// per item (icon over title, three to a row, from the bottom up, above any
// bar that lies over the view's lower part, such as a tab bar). Tapping an
// item closes the menu and then calls the selection callback once with the
// item and its place in the list; tapping outside the items closes it without
// a selection. Animation types: 0 none, 1 items rise in (and sink out), 2 fade.

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/MenuItem.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/UIView.h"

class UIButton;

class PopMenu : public UIView, public ModalPanel {
 public:
  using SelectionBlock = std::function<void(const std::shared_ptr<MenuItem>& item, NSInteger index)>;
  static constexpr NSTimeInterval kAnimationDuration = 0.3;
  static constexpr CGFloat kItemWidth = 80;
  static constexpr CGFloat kItemHeight = 96;
  static constexpr int kColumns = 3;

  static std::shared_ptr<PopMenu> initWithFrame_items(const CGRect& frame,
                                                      std::vector<std::shared_ptr<MenuItem>> items);
  explicit PopMenu(const CGRect& frame);

  const std::vector<std::shared_ptr<MenuItem>>& items() const { return items_; }
  int menuAnimationType() const { return animationType_; }
  void setMenuAnimationType(int type) { animationType_ = type; }
  void setDidSelectedItemCompletion(SelectionBlock block) { didSelect_ = std::move(block); }
  // Showing from showMenuAtView until it closes.
  bool isShowed() const { return showed_; }

  void showMenuAtView(const std::shared_ptr<UIView>& containerView);
  // Closes without a selection.
  void dismissMenu();

  // A finger on item `index` (tests, the shell); NO when not showing or no such item.
  bool selectItemAtIndex(NSInteger index);
  // The button showing item `index` (null before the menu is shown).
  std::shared_ptr<UIButton> buttonForItemAtIndex(NSInteger index) const;

  std::string dumpKind() const override { return "PopMenu"; }
  // A panel of its items, in their order (`alert N` chooses item N).
  std::string panelKind() const override { return "PopMenu"; }
  std::vector<std::shared_ptr<UIView>> panelButtons() const override;
  void describeForDump(DumpLine& line) const override;
  void touchesEnded_withEvent(const UITouchSet& touches, UIEvent* event) override;

 private:
  void buildButtons();
  void close(NSInteger selected);

  std::vector<std::shared_ptr<MenuItem>> items_;
  std::vector<std::shared_ptr<UIButton>> buttons_;
  SelectionBlock didSelect_;
  int animationType_ = 1;
  bool showed_ = false;
};
