/*
 * Lays bar button items out left to right between 8-point edges. Fixed items take their own width,
 * and flexible spaces split whatever room is left equally. Setting items replaces the subviews and
 * keeps views_ index-aligned with items_, with null where an item has no view, then lays out at
 * once.
 */
#include "platform/ui/UIToolbar.h"

#include <algorithm>

#include "platform/ui/UIBarButtonItem.h"

namespace {
constexpr CGFloat kEdge = 8;
constexpr CGFloat kItemWidth = 44;

// An explicit width comes first, then the custom view's frame width, then 0 for spaces, else 44.
CGFloat fixedWidth(const UIBarButtonItem& item, const std::shared_ptr<UIView>& view) {
  if (item.width() > 0) return item.width();
  if (item.customView()) return view->frame().size.width;
  return item.isSpace() ? 0 : kItemWidth;
}
}  // namespace

UIToolbar::UIToolbar(const CGRect& frame) : UIView(frame) {}

void UIToolbar::setItems_animated(std::vector<std::shared_ptr<UIBarButtonItem>> items, bool) {
  for (const auto& v : views_)
    if (v && v->superview().get() == this) v->removeFromSuperview();
  views_.clear();
  items_ = std::move(items);
  for (const auto& item : items_) {
    // Spaces never get a view, but the null slot keeps index i matching items_[i].
    auto v = item->isSpace() ? nullptr : item->view();
    views_.push_back(v);
    if (v) addSubview(v);
  }
  layoutSubviews();
}

void UIToolbar::layoutSubviews() {
  const CGFloat w = bounds().size.width, h = bounds().size.height;
  CGFloat used = 2 * kEdge;
  int flexible = 0;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i]->systemItem() == UIBarButtonSystemItem::FlexibleSpace)
      ++flexible;
    else
      used += fixedWidth(*items_[i], views_[i]);
  }
  // A width of 320 with one 44-point item and two flexible spaces uses 60, so each space gets 130.
  // Negative room becomes 0.
  const CGFloat share = flexible ? std::max<CGFloat>(w - used, 0) / flexible : 0;
  CGFloat x = kEdge;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i]->systemItem() == UIBarButtonSystemItem::FlexibleSpace) {
      x += share;
      continue;
    }
    const CGFloat iw = fixedWidth(*items_[i], views_[i]);
    if (views_[i]) {
      // Custom views keep their own height, centred vertically; other views fill the bar height.
      const CGFloat ih = items_[i]->customView() ? views_[i]->frame().size.height : h;
      views_[i]->setFrame(CGRectMake(x, (h - ih) / 2, iw, ih));
    }
    x += iw;
  }
}
