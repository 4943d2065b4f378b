/*
 * A button for one tab bar item. It holds the bar and the item weakly, so once either is gone a
 * tap does nothing and the dump shows no item details. connect adds the touch-up-inside action
 * that passes index_ to the bar's itemTapped. takesTouches also needs a live, enabled item, and
 * describeForDump adds the item's title, image, disabled flag and badge.
 */
#include "platform/ui/TabBarButton.h"

#include "platform/ui/UITabBar.h"
#include "platform/ui/UITabBarItem.h"

TabBarButton::TabBarButton(const std::shared_ptr<UITabBar>& bar, const std::shared_ptr<UITabBarItem>& item,
                           std::size_t index)
    : bar_(bar), item_(item), index_(index) {}

void TabBarButton::connect() {
  addTarget_action_forControlEvents(nullptr, "selectTab", UIControlEventTouchUpInside, [](UIControl& sender) {
    auto& self = static_cast<TabBarButton&>(sender);
    if (auto bar = self.bar_.lock()) bar->itemTapped(self.index_);
  });
}

bool TabBarButton::takesTouches() const {
  auto item = item_.lock();
  return item && item->isEnabled() && UIControl::takesTouches();
}

void TabBarButton::describeForDump(DumpLine& line) const {
  UIControl::describeForDump(line);
  auto item = item_.lock();
  if (!item) return;
  line.text = item->title();
  // When no selected image is set, a selected button shows the normal image.
  auto image = isSelected() && item->selectedImage() ? item->selectedImage() : item->image();
  // An image without a name is dumped as "(pixels)".
  if (image) line.image = image->name().empty() ? "(pixels)" : image->name();
  if (!item->isEnabled()) {
    line.flags.push_back("disabled");
    line.disabled = true;
  }
  if (item->badgeValue()) line.flags.push_back("badge=\"" + *item->badgeValue() + "\"");
}
