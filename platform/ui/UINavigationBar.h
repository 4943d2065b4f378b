#pragma once
// A navigation bar: a stack of navigation items, showing the top one (title
// or title view, left and right items) and a back button titled after the
// item below (its back item's title, else its title, else "返回").

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/image/UIImage.h"
#include "platform/ui/TextAttributes.h"
#include "platform/ui/UIView.h"

class UINavigationItem;
class UINavigationBar;
class UIButton;
class UILabel;

class UINavigationBarDelegate {
 public:
  virtual ~UINavigationBarDelegate() = default;
  virtual bool navigationBar_shouldPopItem(UINavigationBar&, UINavigationItem&) { return true; }
  virtual void navigationBar_didPopItem(UINavigationBar&, UINavigationItem&) {}
};

class UINavigationBar : public UIView {
 public:
  explicit UINavigationBar(const CGRect& frame = CGRectMake(0, 0, 320, 44));

  const std::vector<std::shared_ptr<UINavigationItem>>& items() const { return items_; }
  void setItems_animated(std::vector<std::shared_ptr<UINavigationItem>> items, bool animated);
  void pushNavigationItem_animated(const std::shared_ptr<UINavigationItem>& item, bool animated);
  std::shared_ptr<UINavigationItem> popNavigationItemAnimated(bool animated);
  std::shared_ptr<UINavigationItem> topItem() const;
  std::shared_ptr<UINavigationItem> backItem() const;

  std::shared_ptr<UINavigationBarDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<UINavigationBarDelegate>& d) { delegate_ = d; }

  std::optional<UIColor> barTintColor() const { return barTint_; }
  void setBarTintColor(std::optional<UIColor> c) { barTint_ = c; }
  bool isTranslucent() const { return translucent_; }
  void setTranslucent(bool on) { translucent_ = on; }
  const TextAttributes& titleTextAttributes() const { return titleAttributes_; }
  void setTitleTextAttributes(const TextAttributes& a);
  std::shared_ptr<UIImage> backgroundImage() const { return background_; }
  void setBackgroundImage_forBarMetrics(const std::shared_ptr<UIImage>& image, int metrics = 0);
  std::shared_ptr<UIImage> shadowImage() const { return shadow_; }
  void setShadowImage(const std::shared_ptr<UIImage>& image) { shadow_ = image; }

  // What the back button does when a navigation controller owns the bar.
  void setBackHandler(std::function<void()> handler) { backHandler_ = std::move(handler); }
  void backButtonTapped();
  // The back button when the bar shows one.
  std::shared_ptr<UIButton> backButton() const;
  // The views of the top item's left items, as the bar shows them.
  const std::vector<std::shared_ptr<UIView>>& leftItemViews() const { return left_; }

  // An item on the bar changed: rebuild what it shows.
  void itemDidChange();
  void layoutSubviews() override;
  // Its container lays its screen out again: a screen kept clear of the bar
  // takes the room a hidden bar leaves.
  void setHidden(bool hidden) override;

 private:
  void rebuild();
  void adoptItems();

  std::vector<std::shared_ptr<UINavigationItem>> items_;
  std::weak_ptr<UINavigationBarDelegate> delegate_;
  std::optional<UIColor> barTint_;
  bool translucent_ = true;
  TextAttributes titleAttributes_;
  std::shared_ptr<UIImage> background_;
  std::shared_ptr<UIImage> shadow_;
  std::function<void()> backHandler_;
  std::shared_ptr<UIButton> backButton_;
  std::shared_ptr<UIView> title_;
  // A title view's own size, and the width the bar last gave it (a width
  // set by anyone else is the view's own again).
  std::weak_ptr<UIView> sizedTitleView_;
  CGSize titleViewSize_;
  CGFloat titleViewPlacedWidth_ = -1;
  std::vector<std::shared_ptr<UIView>> left_;
  std::vector<std::shared_ptr<UIView>> right_;
};
