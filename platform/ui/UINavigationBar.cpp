/*
 * Turns a stack of navigation items into the bar's subviews and places them. Every change goes
 * through rebuild: a push, a pop, a new item list, new title attributes or an item reporting a
 * change. Rebuild takes down the back button, the left and right views and the title, adds what
 * the top item needs, then lays it out at once. layoutSubviews packs the back button and left
 * views from the left edge and the right views from the right edge inwards, then centres the title
 * between them. Items hold a weak link back to the bar, so their changes reach it.
 */
#include "platform/ui/UINavigationBar.h"

#include <algorithm>

#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationItem.h"

namespace {

class BackButton : public UIButton {
 public:
  std::string dumpKind() const override { return "UIBackButton"; }
};

constexpr CGFloat kEdge = 8;
constexpr CGFloat kItemWidth = 44;

// An item's own width wins when positive; otherwise a custom view keeps its current frame width,
// and anything else, including a view with no item, gets 44.
CGFloat widthOf(const std::shared_ptr<UIBarButtonItem>& item, const std::shared_ptr<UIView>& view) {
  if (item && item->width() > 0) return item->width();
  if (item && item->customView()) return view->frame().size.width;
  return kItemWidth;
}

}  // namespace

UINavigationBar::UINavigationBar(const CGRect& frame) : UIView(frame) {}

std::shared_ptr<UINavigationItem> UINavigationBar::topItem() const {
  return items_.empty() ? nullptr : items_.back();
}

std::shared_ptr<UINavigationItem> UINavigationBar::backItem() const {
  return items_.size() < 2 ? nullptr : items_[items_.size() - 2];
}

void UINavigationBar::adoptItems() {
  // The bar must be owned by a shared_ptr for shared_from_this to work; each item gets a weak
  // link, so item changes call itemDidChange.
  for (const auto& item : items_) item->setBar(std::static_pointer_cast<UINavigationBar>(shared_from_this()));
}

void UINavigationBar::setItems_animated(std::vector<std::shared_ptr<UINavigationItem>> items, bool) {
  // Items left out of the new list lose their link first, so their later changes no longer rebuild
  // this bar.
  for (const auto& old : items_)
    if (std::find(items.begin(), items.end(), old) == items.end()) old->setBar({});
  items_ = std::move(items);
  adoptItems();
  rebuild();
}

void UINavigationBar::pushNavigationItem_animated(const std::shared_ptr<UINavigationItem>& item, bool) {
  if (!item) return;
  items_.push_back(item);
  adoptItems();
  rebuild();
}

std::shared_ptr<UINavigationItem> UINavigationBar::popNavigationItemAnimated(bool) {
  if (items_.empty()) return nullptr;
  auto top = items_.back();
  items_.pop_back();
  top->setBar({});
  rebuild();
  return top;
}

void UINavigationBar::setTitleTextAttributes(const TextAttributes& a) {
  titleAttributes_ = a;
  rebuild();
}

void UINavigationBar::setBackgroundImage_forBarMetrics(const std::shared_ptr<UIImage>& image, int) {
  background_ = image;
}

void UINavigationBar::backButtonTapped() {
  // A handler set by a navigation controller takes the tap over entirely: the delegate is not
  // asked and the bar does not pop by itself.
  if (backHandler_) return backHandler_();
  auto top = topItem();
  if (!top || items_.size() < 2) return;
  auto d = delegate();
  // The delegate may veto the pop; the local pointer keeps the popped item alive for didPopItem
  // after the bar has dropped it.
  if (d && !d->navigationBar_shouldPopItem(*this, *top)) return;
  popNavigationItemAnimated(true);
  if (d) d->navigationBar_didPopItem(*this, *top);
}

void UINavigationBar::itemDidChange() { rebuild(); }

std::shared_ptr<UIButton> UINavigationBar::backButton() const {
  return backButton_ && backButton_->superview().get() == this ? backButton_ : nullptr;
}

void UINavigationBar::rebuild() {
  // A view is only taken down while this bar is still its superview, so a view moved elsewhere
  // meanwhile stays where it is.
  auto removeAll = [this](std::vector<std::shared_ptr<UIView>>& views) {
    for (const auto& v : views)
      if (v->superview().get() == this) v->removeFromSuperview();
    views.clear();
  };
  removeAll(left_);
  removeAll(right_);
  if (backButton_ && backButton_->superview().get() == this) backButton_->removeFromSuperview();
  if (title_ && title_->superview().get() == this) title_->removeFromSuperview();
  title_.reset();

  auto top = topItem();
  if (!top) return;
  auto back = backItem();
  // The back button needs an item below and must not be hidden by the top item; beside left items
  // it shows only when the top item lets them supplement it.
  const bool showBack = back && !top->hidesBackButton() &&
                        (top->leftBarButtonItems().empty() || top->leftItemsSupplementBackButton());
  if (showBack) {
    if (!backButton_) {
      backButton_ = std::make_shared<BackButton>();
      std::weak_ptr<UINavigationBar> weakBar = std::static_pointer_cast<UINavigationBar>(shared_from_this());
      backButton_->addTarget_action_forControlEvents(nullptr, "back", UIControlEventTouchUpInside, [weakBar](UIControl&) {
        if (auto bar = weakBar.lock()) bar->backButtonTapped();
      });
    }
    // A back item with an empty title falls to the fixed fallback and does not use the lower
    // item's title.
    std::string title = back->backBarButtonItem() ? back->backBarButtonItem()->title() : back->title();
    if (title.empty()) title = "返回";
    backButton_->setTitle_forState(title, UIControlStateNormal);
    addSubview(backButton_);
  }
  for (const auto& item : top->leftBarButtonItems()) {
    left_.push_back(item->view());
    addSubview(left_.back());
  }
  for (const auto& item : top->rightBarButtonItems()) {
    right_.push_back(item->view());
    addSubview(right_.back());
  }
  if (top->titleView()) {
    title_ = top->titleView();
  } else {
    auto label = std::make_shared<UILabel>();
    label->setText(top->title());
    label->setFont(titleAttributes_.font.value_or(UIFont::boldSystemFontOfSize(17)));
    label->setTextColor(titleAttributes_.foregroundColor.value_or(UIColor::blackColor()));
    label->setTextAlignment(NSTextAlignment::Center);
    title_ = label;
  }
  addSubview(title_);
  setNeedsLayout();
  layoutSubviews();
}

void UINavigationBar::layoutSubviews() {
  const CGFloat w = bounds().size.width, h = bounds().size.height;
  CGFloat x = kEdge;
  if (backButton_ && backButton_->superview().get() == this) {
    backButton_->setFrame(CGRectMake(x, 0, 60, h));
    x += 60;
  }
  auto top = topItem();
  for (std::size_t i = 0; i < left_.size(); ++i) {
    const auto item = top && i < top->leftBarButtonItems().size() ? top->leftBarButtonItems()[i] : nullptr;
    const CGFloat iw = widthOf(item, left_[i]);
    // A custom view keeps its own height and is centred vertically; other views take the bar's
    // full height.
    const CGFloat ih = item && item->customView() ? left_[i]->frame().size.height : h;
    left_[i]->setFrame(CGRectMake(x, (h - ih) / 2, iw, ih));
    x += iw;
  }
  CGFloat r = w - kEdge;
  for (std::size_t i = 0; i < right_.size(); ++i) {
    const auto item = top && i < top->rightBarButtonItems().size() ? top->rightBarButtonItems()[i] : nullptr;
    const CGFloat iw = widthOf(item, right_[i]);
    const CGFloat ih = item && item->customView() ? right_[i]->frame().size.height : h;
    // The first right item sits at the right edge: with w = 320 and two 44-point items, r goes
    // 312, 268, 224.
    r -= iw;
    right_[i]->setFrame(CGRectMake(r, (h - ih) / 2, iw, ih));
  }
  if (!title_) return;
  // The bar's own label is a fixed 200 points centred on the bar, whatever the items; on a
  // 320-point bar it spans 60 to 260.
  if (std::dynamic_pointer_cast<UILabel>(title_) && (!top || !top->titleView())) {
    title_->setFrame(CGRectMake(w / 2 - 100, 0, 200, h));
  } else {
    // Centred, but between the items, as the phone places a title view: one
    // that would reach under an item moves aside, and one wider than the room
    // between them is narrowed to it, so every item keeps its touches.
    if (sizedTitleView_.lock() != title_ || title_->frame().size.width != titleViewPlacedWidth_) {
      // The size is read again only for a new view or a width the bar did not set, so a narrowed
      // frame never becomes the remembered size.
      sizedTitleView_ = title_;
      titleViewSize_ = title_->frame().size;
    }
    const CGSize s = titleViewSize_;
    const CGFloat room = std::max<CGFloat>(0, r - x);
    const CGFloat width = std::min(s.width, room);
    // Example: w = 320, a back button and one 44-point left item give x = 112, and one right item
    // gives r = 268, so room is 156. A 300-wide view narrows to 156 and is clamped to 112 instead
    // of the centred 82.
    const CGFloat left = std::clamp((w - width) / 2, x, std::max(x, r - width));
    title_->setFrame(CGRectMake(left, (h - s.height) / 2, width, s.height));
    titleViewPlacedWidth_ = width;
  }
}

void UINavigationBar::setHidden(bool hidden) {
  if (hidden == isHidden()) return;
  UIView::setHidden(hidden);
  if (auto holder = superview()) holder->setNeedsLayout();
}
