#pragma once
// A tab bar: a row of items, one selected, each drawn by a button that shows
// its title, image and badge. A tap on an item selects it, unless a tab bar
// controller owns the bar: then the controller decides.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/image/UIImage.h"
#include "platform/ui/UIView.h"

class UITabBarItem;
class UITabBar;
class TabBarButton;

class UITabBarDelegate {
 public:
  virtual ~UITabBarDelegate() = default;
  virtual void tabBar_didSelectItem(UITabBar&, const std::shared_ptr<UITabBarItem>&) {}
};

class UITabBar : public UIView {
 public:
  explicit UITabBar(const CGRect& frame = CGRectMake(0, 0, 320, 49));

  const std::vector<std::shared_ptr<UITabBarItem>>& items() const { return items_; }
  void setItems(std::vector<std::shared_ptr<UITabBarItem>> items) { setItems_animated(std::move(items), false); }
  void setItems_animated(std::vector<std::shared_ptr<UITabBarItem>> items, bool animated);
  std::shared_ptr<UITabBarItem> selectedItem() const { return selected_.lock(); }
  void setSelectedItem(const std::shared_ptr<UITabBarItem>& item);

  std::shared_ptr<UITabBarDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<UITabBarDelegate>& d) { delegate_ = d; }

  std::optional<UIColor> barTintColor() const { return barTint_; }
  void setBarTintColor(std::optional<UIColor> c) { barTint_ = c; }
  std::optional<UIColor> selectedImageTintColor() const { return selectedTint_; }
  void setSelectedImageTintColor(std::optional<UIColor> c) { selectedTint_ = c; }
  std::shared_ptr<UIImage> backgroundImage() const { return background_; }
  void setBackgroundImage(const std::shared_ptr<UIImage>& image) { background_ = image; }
  std::shared_ptr<UIImage> shadowImage() const { return shadow_; }
  void setShadowImage(const std::shared_ptr<UIImage>& image) { shadow_ = image; }
  std::shared_ptr<UIImage> selectionIndicatorImage() const { return indicator_; }
  void setSelectionIndicatorImage(const std::shared_ptr<UIImage>& image) { indicator_ = image; }
  bool isTranslucent() const { return translucent_; }
  void setTranslucent(bool on) { translucent_ = on; }

  // A tab bar controller takes the item taps.
  void setTapHandler(std::function<void(std::size_t)> handler) { tapHandler_ = std::move(handler); }
  // A finger on item `index` (its button calls this).
  void itemTapped(std::size_t index);
  void itemDidChange();
  // The button showing item `index`.
  std::shared_ptr<UIView> buttonAtIndex(std::size_t index) const;

  void layoutSubviews() override;
  // Its container lays its screen out again: a screen kept clear of the bar
  // takes the room a hidden bar leaves.
  void setHidden(bool hidden) override;

 private:
  void rebuild();
  void markSelected();

  std::vector<std::shared_ptr<UITabBarItem>> items_;
  std::vector<std::shared_ptr<TabBarButton>> buttons_;
  std::weak_ptr<UITabBarItem> selected_;
  std::weak_ptr<UITabBarDelegate> delegate_;
  std::optional<UIColor> barTint_;
  std::optional<UIColor> selectedTint_;
  std::shared_ptr<UIImage> background_;
  std::shared_ptr<UIImage> shadow_;
  std::shared_ptr<UIImage> indicator_;
  bool translucent_ = true;
  std::function<void(std::size_t)> tapHandler_;
};
