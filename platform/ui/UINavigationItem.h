/*
 * Holds one screen's bar content: the title, the title view, the back item, the two back-button
 * flags and the left and right item lists. Setters store a value and then notify the bar linked
 * through setBar. The single-item accessors read the first entry of each list, and the plain
 * setters forward with animated set to false.
 */
#pragma once
// What a navigation bar shows for one screen: a title or title view, left and
// right items, and the back button's state. The bar showing the item is told
// of every change.

#include <memory>
#include <string>
#include <vector>

class UIView;
class UIBarButtonItem;
class UINavigationBar;

class UINavigationItem {
 public:
  // The title is stored without notifying a bar, since none is linked yet; items are shared so
  // bars can link to them.
  static std::shared_ptr<UINavigationItem> initWithTitle(const std::string& title);

  const std::string& title() const { return title_; }
  void setTitle(const std::string& title);
  std::shared_ptr<UIView> titleView() const { return titleView_; }
  void setTitleView(const std::shared_ptr<UIView>& view);

  std::shared_ptr<UIBarButtonItem> backBarButtonItem() const { return backItem_; }
  void setBackBarButtonItem(const std::shared_ptr<UIBarButtonItem>& item);
  bool hidesBackButton() const { return hidesBack_; }
  void setHidesBackButton(bool on) { setHidesBackButton_animated(on, false); }
  void setHidesBackButton_animated(bool on, bool animated);
  bool leftItemsSupplementBackButton() const { return supplementBack_; }
  void setLeftItemsSupplementBackButton(bool on);

  std::shared_ptr<UIBarButtonItem> leftBarButtonItem() const;
  void setLeftBarButtonItem(const std::shared_ptr<UIBarButtonItem>& item) { setLeftBarButtonItem_animated(item, false); }
  void setLeftBarButtonItem_animated(const std::shared_ptr<UIBarButtonItem>& item, bool animated);
  const std::vector<std::shared_ptr<UIBarButtonItem>>& leftBarButtonItems() const { return left_; }
  void setLeftBarButtonItems(std::vector<std::shared_ptr<UIBarButtonItem>> items) {
    setLeftBarButtonItems_animated(std::move(items), false);
  }
  void setLeftBarButtonItems_animated(std::vector<std::shared_ptr<UIBarButtonItem>> items, bool animated);

  std::shared_ptr<UIBarButtonItem> rightBarButtonItem() const;
  void setRightBarButtonItem(const std::shared_ptr<UIBarButtonItem>& item) {
    setRightBarButtonItem_animated(item, false);
  }
  void setRightBarButtonItem_animated(const std::shared_ptr<UIBarButtonItem>& item, bool animated);
  // Listed from the right edge inwards, as the platform lays them out.
  const std::vector<std::shared_ptr<UIBarButtonItem>>& rightBarButtonItems() const { return right_; }
  void setRightBarButtonItems(std::vector<std::shared_ptr<UIBarButtonItem>> items) {
    setRightBarButtonItems_animated(std::move(items), false);
  }
  void setRightBarButtonItems_animated(std::vector<std::shared_ptr<UIBarButtonItem>> items, bool animated);

  // The bar that shows this item now.
  void setBar(const std::weak_ptr<UINavigationBar>& bar) { bar_ = bar; }

 private:
  void changed();

  std::string title_;
  std::shared_ptr<UIView> titleView_;
  std::shared_ptr<UIBarButtonItem> backItem_;
  // When set, the bar shows no back button while this item is on top.
  bool hidesBack_ = false;
  // Lets the back button show beside left items; without it, any left item replaces the back
  // button.
  bool supplementBack_ = false;
  std::vector<std::shared_ptr<UIBarButtonItem>> left_;
  std::vector<std::shared_ptr<UIBarButtonItem>> right_;
  // Weak, so an item never keeps its bar alive; the bar sets it when it adopts the item and clears
  // it when it drops the item.
  std::weak_ptr<UINavigationBar> bar_;
};
