/*
 * Builds the drop-down filter list. It starts hidden, centred across the screen at y 54.
 * tableView() is made on first use with the list as its data source and delegate, and it sits
 * inside the drawn outline. showDropDownTableView adds the mask and then the list to the key
 * window and fades both in. hideDropDownTableView fades both out and removes them, unless the list
 * was shown again during the fade. isDroping_ guards both calls, and a chosen row first hides the
 * list and then tells the delegate.
 */
#include "app/frame/views/DropDownTableView.h"

#include "app/frame/views/UITableViewWithAngle.h"
#include "platform/image/UIGraphics.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"

namespace {

constexpr const char* kCellIdentifier = "cell";
constexpr CGFloat kWidth = 158;
constexpr CGFloat kSquareHeight = 179;
constexpr CGFloat kActivityHeight = 135;
constexpr CGFloat kPointerHeight = 6;
constexpr CGFloat kPointerHalfWidth = 5;

// The left edge is 79 points, half of kWidth, to the left of the screen middle, so the list is
// centred; on a 375-point screen x is 108.5. The square form is 179 high and the activity form
// 135.
CGRect listFrame(bool squareOrNot) {
  const CGFloat screenWidth = UIScreen::mainScreen().bounds().size.width;
  return CGRectMake(screenWidth / 2 - 79, 54, kWidth, squareOrNot ? kSquareHeight : kActivityHeight);
}

CGRect keyWindowFrame() {
  // With no key window, the mask covers the main screen's bounds.
  if (const auto window = UIApplication::sharedApplication().keyWindow()) return window->frame();
  return UIScreen::mainScreen().bounds();
}

}  // namespace

std::shared_ptr<DropDownTableView> DropDownTableView::initDropDownTableViewWithType(bool squareOrNot) {
  // Made through make_shared first because tableView() reaches shared_from_this through self(),
  // which needs an owning shared_ptr, so the constructor cannot add the table itself.
  auto list = std::make_shared<DropDownTableView>(squareOrNot);
  list->addSubview(list->tableView());
  return list;
}

DropDownTableView::DropDownTableView(bool squareOrNot) : UIView(listFrame(squareOrNot)), squareOrNot_(squareOrNot) {
  // Starts transparent; showDropDownTableView fades it in to 1.
  setAlpha(0);
  setBackgroundColor(UIColor::clearColor());
  setClipsToBounds(true);
  if (squareOrNot_) {
    // Row titles in order; a row's index is the one passed to the delegate.
    cellArray_ = {"全部", "热门图片", "编辑推荐", "我的关注 "};
  } else {
    cellArray_ = {"活动", "往期回顾", "我的活动"};
  }
}

std::shared_ptr<DropDownTableView> DropDownTableView::self() {
  return std::static_pointer_cast<DropDownTableView>(shared_from_this());
}

std::shared_ptr<UITableViewWithAngle> DropDownTableView::tableView() {
  if (!tableView_) {
    const CGSize size = bounds().size;
    // The table is inset half a point at each side, starts below the 6-point pointer and ends half
    // a point above the bottom, so the 1-point outline stays visible. A square list gives a table
    // 157 wide and 172.5 high, starting at y 6.
    tableView_ = std::make_shared<UITableViewWithAngle>(
        CGRectMake(0.5, kPointerHeight, size.width - 1, size.height - 6.5), UITableViewStyle::Plain);
    tableView_->setDataSource(self());
    tableView_->setDelegate(self());
    tableView_->registerClass_forCellReuseIdentifier<UITableViewCell>(kCellIdentifier);
    // An empty footer keeps the table from drawing blank separator rows under the last title.
    auto footer = UIView::initWithFrame(CGRectZero);
    footer->setBackgroundColor(UIColor::clearColor());
    tableView_->setTableFooterView(footer);
  }
  return tableView_;
}

std::shared_ptr<UIButton> DropDownTableView::mask() {
  if (!mask_) {
    // The mask is sized once, from the key window's frame at the moment it is first made.
    const CGRect frame = keyWindowFrame();
    mask_ = UIButton::buttonWithType(UIButtonType::Custom);
    mask_->setFrame(frame);
    // The bar area stays clear and undimmed; a touch there still closes the list.
    auto barArea = UIView::initWithFrame(CGRectMake(0, 0, frame.size.width, kBarAreaHeight));
    barArea->setAlpha(0);
    auto dimming = UIButton::buttonWithType(UIButtonType::Custom);
    dimming->setFrame(CGRectMake(0, kBarAreaHeight, frame.size.width, frame.size.height));
    dimming->setBackgroundColor(UIColor::blackColor());
    mask_->addSubview(barArea);
    mask_->addSubview(dimming);
    mask_->setAlpha(0);

    // Held weakly so the actions stored on the list's own mask do not keep the list alive.
    const std::weak_ptr<DropDownTableView> weak = self();
    const auto hide = [weak](UIControl&) {
      if (const auto list = weak.lock()) list->hideDropDownTableView();
    };
    // Both the mask and the dimming button, which covers most of it, close the list on touch-down,
    // before the finger lifts.
    mask_->addTarget_action_forControlEvents(nullptr, "hideDropDownTableView", UIControlEventTouchDown, hide);
    dimming->addTarget_action_forControlEvents(nullptr, "hideDropDownTableView", UIControlEventTouchDown, hide);
  }
  return mask_;
}

void DropDownTableView::showDropDownTableView() {
  // A call while the list is already showing does nothing.
  if (isDroping_) return;
  if (const auto owner = delegate()) {
    // Only an explicit false stops it; no answer, true or no delegate at all lets the list show.
    if (owner->shouldShowDropDownTableView(*this) == false) return;
  }
  const auto window = UIApplication::sharedApplication().keyWindow();
  // With no key window the list stays hidden and isDroping_ stays false.
  if (!window) return;
  isDroping_ = true;
  const auto dimming = mask();
  // The mask goes in first, so the list added after it sits on top.
  window->addSubview(dimming);
  window->addSubview(shared_from_this());
  const std::weak_ptr<DropDownTableView> weak = self();
  UIView::animateWithDuration_animations(kAnimationDuration, [weak, dimming] {
    dimming->setAlpha(kMaskAlpha);
    if (const auto list = weak.lock()) list->setAlpha(1.0);
  });
}

void DropDownTableView::hideDropDownTableView() {
  if (!isDroping_) return;
  // Cleared before the fade starts, so a show during the fade goes ahead and the completion sees
  // it.
  isDroping_ = false;
  const auto dimming = mask();
  const std::weak_ptr<DropDownTableView> weak = self();
  UIView::animateWithDuration_animations_completion(
      kAnimationDuration,
      [weak, dimming] {
        dimming->setAlpha(0);
        if (const auto list = weak.lock()) list->setAlpha(0);
      },
      [weak, dimming](bool) {
        const auto list = weak.lock();
        // Shown again while fading out: it stays.
        if (list && list->isDroping_) return;
        // The mask leaves the window too; the next show adds the same mask again.
        dimming->removeFromSuperview();
        if (list) list->removeFromSuperview();
      });
}

NSInteger DropDownTableView::tableView_numberOfRowsInSection(UITableView&, NSInteger) {
  // The same count for any section: one row per title.
  return static_cast<NSInteger>(cellArray_.size());
}

std::shared_ptr<UITableViewCell> DropDownTableView::tableView_cellForRowAtIndexPath(UITableView& tableView,
                                                                                    const NSIndexPath& indexPath) {
  auto cell = tableView.dequeueReusableCellWithIdentifier_forIndexPath(kCellIdentifier, indexPath);
  const auto label = cell->textLabel();
  label->setFont(UIFont::systemFontOfSize(14));
  label->setTextAlignment(NSTextAlignment::Center);
  // at() throws for a row past the last title.
  label->setText(cellArray_.at(static_cast<std::size_t>(indexPath.row)));
  return cell;
}

void DropDownTableView::tableView_willDisplayCell_forRowAtIndexPath(UITableView& tableView,
                                                                    const std::shared_ptr<UITableViewCell>& cell,
                                                                    const NSIndexPath&) {
  // Zero insets and margins on both the table and the cell make separators run the full width.
  tableView.setSeparatorInset(UIEdgeInsets{});
  tableView.setLayoutMargins(UIEdgeInsets{});
  cell->setLayoutMargins(UIEdgeInsets{});
}

void DropDownTableView::tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  // Order: deselect, hide, then tell the delegate, so isDroping_ is already false when the
  // delegate hears of the row.
  tableView.deselectRowAtIndexPath_animated(indexPath, true);
  hideDropDownTableView();
  if (const auto owner = delegate()) owner->dropDownDelegateMethod_didSelectedIndex(*this, indexPath);
}

// Strokes the outline in a 1-point grey line with square caps. The path runs along the top at
// pointer height, up to the tip and back down, then around the box. With a width of 158 the
// pointer spans x 74 to 84 and its tip is at (79, 0).
void DropDownTableView::drawRect(const CGRect& rect) {
  const CGContextRef context = UIGraphicsGetCurrentContext();
  const CGFloat w = rect.size.width;
  const CGFloat h = rect.size.height;
  CGContextSetLineWidth(context, 1);
  CGContextSetLineCap(context, kCGLineCapSquare);
  CGContextSetStrokeColorWithColor(context, UIColor::colorWithRed_green_blue_alpha(0.8, 0.8, 0.8, 1));
  CGContextBeginPath(context);
  CGContextMoveToPoint(context, 0, kPointerHeight);
  CGContextAddLineToPoint(context, w / 2 - kPointerHalfWidth, kPointerHeight);
  CGContextAddLineToPoint(context, w / 2, 0);
  CGContextAddLineToPoint(context, w / 2 + kPointerHalfWidth, kPointerHeight);
  CGContextAddLineToPoint(context, w, kPointerHeight);
  CGContextAddLineToPoint(context, w, h);
  CGContextAddLineToPoint(context, 0, h);
  CGContextAddLineToPoint(context, 0, kPointerHeight);
  CGContextClosePath(context);
  CGContextStrokePath(context);
}

std::vector<std::shared_ptr<UIView>> DropDownTableView::panelButtons() const {
  std::vector<std::shared_ptr<UIView>> rows;
  // Empty while the list is hidden or before the table has been made.
  if (!isDroping_ || !tableView_) return rows;
  for (std::size_t row = 0; row < cellArray_.size(); ++row) {
    const auto cell = tableView_->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(static_cast<NSInteger>(row), 0));
    // A row that the table gives no cell for is left out.
    if (cell) rows.push_back(cell->textLabel());
  }
  return rows;
}
