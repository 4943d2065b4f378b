/*
 * Builds and shows a pop-up sheet of item buttons in a grid of kColumns columns, placed upward
 * from the bottom of the part of the view no bar covers. showMenuAtView adds the menu to a
 * container, rebuilds the buttons and animates them in by animation type. Each button's action,
 * and selectItemAtIndex, go through close, which removes the menu and then calls the selection
 * callback with the item and its index. A touch on the sheet itself closes it with no selection.
 * showed_ turns away a second show or a second close.
 */
#include "platform/ui/PopMenu.h"

#include "platform/image/UIImage.h"
#include "platform/ui/BarCover.h"
#include "platform/ui/UIButton.h"

PopMenu::PopMenu(const CGRect& frame) : UIView(frame) {
  setBackgroundColor(UIColor::colorWithWhite_alpha(1, 0.9));
}

std::shared_ptr<PopMenu> PopMenu::initWithFrame_items(const CGRect& frame,
                                                      std::vector<std::shared_ptr<MenuItem>> items) {
  auto menu = std::make_shared<PopMenu>(frame);
  menu->items_ = std::move(items);
  return menu;
}

void PopMenu::buildButtons() {
  // Buttons are rebuilt on each show, so the old ones are removed first and a repeated show does
  // not stack duplicates.
  for (const auto& b : buttons_) b->removeFromSuperview();
  buttons_.clear();
  const CGFloat width = bounds().size.width;
  const auto count = static_cast<int>(items_.size());
  // Ceiling division, so a partial last row still counts: 7 items in 3 columns give (7 + 2) / 3 =
  // 3 rows.
  const int rows = (count + kColumns - 1) / kColumns;
  // Equal gaps between the columns and at both edges: a width of 320 gives (320 - 3 * 80) / 4 =
  // 20.
  const CGFloat gap = (width - kColumns * kItemWidth) / (kColumns + 1);
  // From the bottom of the part no bar lies over (the tab bar of a profile
  // page, say), so every item takes a finger.
  const CGFloat bottom = bounds().size.height - BarCover::insetsOver(*this).bottom;
  // The grid ends at `bottom` and has a 40-point margin above it: with bottom 500 and 3 rows, top
  // = 500 - 288 - 40 = 172.
  const CGFloat top = bottom - rows * kItemHeight - 40;
  // The menu owns the buttons, so their actions hold it weakly; a tap after the menu is gone does
  // nothing.
  std::weak_ptr<UIView> weak = weak_from_this();
  for (int i = 0; i < count; ++i) {
    const auto& item = items_[static_cast<std::size_t>(i)];
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    // Item 4 lands in column 1, row 1: x = 20 + 1 * 100 = 120, y = top + 96.
    button->setFrame(CGRectMake(gap + (i % kColumns) * (kItemWidth + gap), top + (i / kColumns) * kItemHeight,
                                kItemWidth, kItemHeight));
    button->setTitle_forState(item->title(), UIControlStateNormal);
    button->setTitleColor_forState(UIColor::darkGrayColor(), UIControlStateNormal);
    button->setImage_forState(UIImage::imageNamed(item->iconName()), UIControlStateNormal);
    button->setTag(i);
    button->addTarget_action_forControlEvents(nullptr, "select", UIControlEventTouchUpInside, [weak, i](UIControl&) {
      if (auto menu = std::static_pointer_cast<PopMenu>(weak.lock())) menu->close(i);
    });
    addSubview(button);
    buttons_.push_back(button);
  }
}

void PopMenu::showMenuAtView(const std::shared_ptr<UIView>& containerView) {
  // A null container or a menu already showing is ignored.
  if (showed_ || !containerView) return;
  showed_ = true;
  containerView->addSubview(shared_from_this());
  buildButtons();
  setAlpha(1);
  if (animationType_ == 0) return;
  std::vector<CGPoint> targets;
  for (const auto& b : buttons_) {
    // The final centres are recorded first; type 1 then moves each button down by the menu's
    // height, so it rises to its place.
    targets.push_back(b->center());
    if (animationType_ == 1) b->setCenter(CGPointMake(b->center().x, b->center().y + bounds().size.height));
  }
  if (animationType_ == 2) setAlpha(0);
  auto self = shared_from_this();
  // Items stay tappable while they move in.
  UIView::animateWithDuration_delay_options_animations_completion(
      kAnimationDuration, 0, UIViewAnimationOptionAllowUserInteraction,
      [&] {
        if (animationType_ == 2) self->setAlpha(1);
        // targets[i] belongs to buttons_[i] because both were filled in the same loop.
        for (std::size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->setCenter(targets[i]);
      },
      nullptr);
}

void PopMenu::dismissMenu() { close(-1); }

void PopMenu::close(NSInteger selected) {
  if (!showed_) return;
  showed_ = false;
  removeFromSuperview();
  // dismissMenu passes -1, so closing with it, or with any out-of-range index, calls no callback.
  if (selected < 0 || selected >= static_cast<NSInteger>(items_.size())) return;
  // The callback may drop this menu; keep it alive until the call returns.
  auto keep = shared_from_this();
  if (didSelect_) didSelect_(items_[static_cast<std::size_t>(selected)], selected);
}

bool PopMenu::selectItemAtIndex(NSInteger index) {
  if (!showed_ || index < 0 || index >= static_cast<NSInteger>(items_.size())) return false;
  close(index);
  return true;
}

std::shared_ptr<UIButton> PopMenu::buttonForItemAtIndex(NSInteger index) const {
  // Empty before the first show; after a close it still returns the buttons built by the last
  // show.
  if (index < 0 || index >= static_cast<NSInteger>(buttons_.size())) return nullptr;
  return buttons_[static_cast<std::size_t>(index)];
}

void PopMenu::touchesEnded_withEvent(const UITouchSet&, UIEvent*) {
  // A touch that reached the sheet itself missed every item.
  dismissMenu();
}

void PopMenu::describeForDump(DumpLine& line) const {
  UIView::describeForDump(line);
  line.flags.push_back("animation=" + std::to_string(animationType_));
}

std::vector<std::shared_ptr<UIView>> PopMenu::panelButtons() const {
  if (!showed_) return {};
  // Empty while the menu is closed.
  return {buttons_.begin(), buttons_.end()};
}
