/*
 * Builds a table row's view and lays it out: the content view and the style's labels and image
 * view are made on first use. layoutSubviews narrows the content view by the accessory's width and
 * slides it left by any delete button's width. Selected and highlighted state decide whether the
 * selected background view is in the cell. Touches go to the owning table: a touch's start is
 * reported, and its end is reported at most once, early and without selecting when the finger
 * strays past the slop.
 */
#include "platform/ui/UITableViewCell.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/UIButton.h"
#include "platform/ui/UIFont.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITouch.h"

namespace {

// Room left of the image and the labels, between the image and the text, right of the labels, and
// on each side of a custom accessory view.
constexpr CGFloat kMargin = 15;
// A finger that travels further than this is scrolling, not choosing a row.
constexpr CGFloat kTapSlop = 10;
// The delete button: its title's size, the room beside the title, and the
// narrowest it is.
constexpr CGFloat kDeleteTitleSize = 15;
constexpr CGFloat kDeletePadding = 15;
constexpr CGFloat kDeleteMinimumWidth = 74;

}  // namespace

// Makes the content view at once, so a cell from this factory already has it as a subview; a cell
// from the constructor alone gets it on its first contentView() call, which layoutSubviews also
// makes.
std::shared_ptr<UITableViewCell> UITableViewCell::initWithStyle_reuseIdentifier(UITableViewCellStyle style,
                                                                               const std::string& reuseIdentifier) {
  auto cell = std::make_shared<UITableViewCell>(style, reuseIdentifier);
  cell->contentView();
  return cell;
}

UITableViewCell::UITableViewCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UIView(CGRectMake(0, 0, 320, 44)), style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {
  setBackgroundColor(UIColor::whiteColor());
}

// Goes in at index 1 when a background view exists so the background stays under it. Its frame
// starts as the cell's bounds; layoutSubviews then sets its real frame.
std::shared_ptr<UIView> UITableViewCell::contentView() {
  if (!contentView_) {
    contentView_ = std::make_shared<UIView>(bounds());
    contentView_->setBackgroundColor(UIColor::clearColor());
    insertSubview_atIndex(contentView_, backgroundView_ ? 1 : 0);
  }
  return contentView_;
}

// setNeedsLayout so the next pass gives the new label a frame in layoutBuiltInViews.
std::shared_ptr<UILabel> UITableViewCell::textLabel() {
  if (!textLabel_) {
    textLabel_ = std::make_shared<UILabel>();
    contentView()->addSubview(textLabel_);
    setNeedsLayout();
  }
  return textLabel_;
}

// The default style never makes one, so callers must handle null. Value1 right-aligns it so it
// sits against the accessory side.
std::shared_ptr<UILabel> UITableViewCell::detailTextLabel() {
  if (style_ == UITableViewCellStyle::Default) return nullptr;
  if (!detailTextLabel_) {
    detailTextLabel_ = std::make_shared<UILabel>();
    detailTextLabel_->setTextColor(UIColor::grayColor());
    if (style_ == UITableViewCellStyle::Value1) detailTextLabel_->setTextAlignment(NSTextAlignment::Right);
    contentView()->addSubview(detailTextLabel_);
    setNeedsLayout();
  }
  return detailTextLabel_;
}

// Index 0 of the content view keeps the image under the labels.
std::shared_ptr<UIImageView> UITableViewCell::imageView() {
  if (!imageView_) {
    imageView_ = std::make_shared<UIImageView>();
    contentView()->insertSubview_atIndex(imageView_, 0);
    setNeedsLayout();
  }
  return imageView_;
}

// The type changes accessoryWidth and so the content view's width.
void UITableViewCell::setAccessoryType(UITableViewCellAccessoryType type) {
  accessoryType_ = type;
  setNeedsLayout();
}

// A custom view wins over accessoryType in accessoryWidth. Setting the same view again does
// nothing.
void UITableViewCell::setAccessoryView(const std::shared_ptr<UIView>& view) {
  if (accessoryView_ == view) return;
  if (accessoryView_) accessoryView_->removeFromSuperview();
  accessoryView_ = view;
  if (view) addSubview(view);
  setNeedsLayout();
}

// Index 0 keeps the background under the content view and under the selected background, which
// goes in at index 1 when this exists.
void UITableViewCell::setBackgroundView(const std::shared_ptr<UIView>& view) {
  if (backgroundView_) backgroundView_->removeFromSuperview();
  backgroundView_ = view;
  if (view) insertSubview_atIndex(view, 0);
  setNeedsLayout();
}

// Whether the new view goes in at once depends on the current selected and highlighted state.
void UITableViewCell::setSelectedBackgroundView(const std::shared_ptr<UIView>& view) {
  if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
  selectedBackgroundView_ = view;
  showSelectionBackground();
  setNeedsLayout();
}

// Touches the view tree only when the visible state must change. The view sits above any
// background view and under the content view.
void UITableViewCell::showSelectionBackground() {
  if (!selectedBackgroundView_) return;
  const bool show = (selected_ || highlighted_) && selectionStyle_ != UITableViewCellSelectionStyle::None;
  if (show && !selectedBackgroundView_->superview()) {
    insertSubview_atIndex(selectedBackgroundView_, backgroundView_ ? 1 : 0);
  } else if (!show && selectedBackgroundView_->superview()) {
    selectedBackgroundView_->removeFromSuperview();
  }
}

void UITableViewCell::setSelected_animated(bool selected, bool) {
  selected_ = selected;
  showSelectionBackground();
}

// Only the built-in views that already exist are told; none are made here.
void UITableViewCell::setHighlighted_animated(bool highlighted, bool) {
  highlighted_ = highlighted;
  if (textLabel_) textLabel_->setHighlighted(highlighted);
  if (detailTextLabel_) detailTextLabel_->setHighlighted(highlighted);
  if (imageView_) imageView_->setHighlighted(highlighted);
  showSelectionBackground();
}

// Only records the flag; the layout does not change.
void UITableViewCell::setEditing_animated(bool editing, bool) { editing_ = editing; }

// An earlier button is removed first, so only one ever shows. The width is at least 74: a
// 30-point-wide title gives 30 + 30 = 60, so 74; a 60-point one gives 90. The target is null and
// the closure runs onTap on touch-up inside. The highlight is cleared so the row does not look
// pressed behind the button, and layout runs now so the content slides at once.
void UITableViewCell::showDeleteConfirmation(const std::string& title, std::function<void()> onTap) {
  hideDeleteConfirmation();
  auto button = std::make_shared<UIButton>();
  button->setTitle_forState(title, UIControlStateNormal);
  button->setTitleColor_forState(UIColor::whiteColor(), UIControlStateNormal);
  button->titleLabel()->setFont(UIFont::systemFontOfSize(kDeleteTitleSize));
  button->setBackgroundColor(UIColor::redColor());
  const CGFloat width = std::max(kDeleteMinimumWidth, button->intrinsicContentSize().width + 2 * kDeletePadding);
  button->setFrame(CGRectMake(bounds().size.width - width, 0, width, bounds().size.height));
  button->addTarget_action_forControlEvents(nullptr, "commitDelete", UIControlEventTouchUpInside,
                                            [onTap = std::move(onTap)](UIControl&) {
                                              if (onTap) onTap();
                                            });
  deleteButton_ = button;
  addSubview(button);
  if (highlighted_) setHighlighted(false);
  setNeedsLayout();
  layoutIfNeeded();
}

// With no button this is a no-op, with no layout.
void UITableViewCell::hideDeleteConfirmation() {
  if (!deleteButton_) return;
  deleteButton_->removeFromSuperview();
  deleteButton_.reset();
  setNeedsLayout();
  layoutIfNeeded();
}

// Null when the superview is not a table; touches and the dump then reach no table.
std::shared_ptr<UITableView> UITableViewCell::tableView() const {
  return std::dynamic_pointer_cast<UITableView>(superview());
}

// For example, a 24-wide accessory view takes 24 + 30 = 54 points; a disclosure indicator takes
// 33.
CGFloat UITableViewCell::accessoryWidth() const {
  if (accessoryView_) return accessoryView_->frame().size.width + kMargin * 2;
  switch (accessoryType_) {
    case UITableViewCellAccessoryType::DisclosureIndicator: return 33;
    case UITableViewCellAccessoryType::Checkmark: return 39;
    case UITableViewCellAccessoryType::DetailDisclosureButton: return 67;
    case UITableViewCellAccessoryType::DetailButton: return 47;
    case UITableViewCellAccessoryType::None: break;
  }
  return 0;
}

// For example, a 320-wide cell with a disclosure indicator has a 287-wide content view; with a
// 74-wide delete button that view moves to x = -74 and keeps its width, sliding off the left edge.
void UITableViewCell::layoutSubviews() {
  const CGSize size = bounds().size;
  const CGFloat accessory = accessoryWidth();
  const CGSize content = CGSizeMake(std::max<CGFloat>(size.width - accessory, 0), size.height);
  // The delete button takes the right end; the rest slides left by its width.
  const CGFloat slide = deleteButton_ ? deleteButton_->frame().size.width : 0;
  contentView()->setFrame(CGRectMake(-slide, 0, content.width, content.height));
  if (backgroundView_) backgroundView_->setFrame(bounds());
  if (selectedBackgroundView_) selectedBackgroundView_->setFrame(bounds());
  if (accessoryView_) {
    const CGSize a = accessoryView_->frame().size;
    accessoryView_->setFrame(
        CGRectMake(size.width - kMargin - a.width - slide, (size.height - a.height) / 2, a.width, a.height));
  }
  if (deleteButton_) {
    // The frame comes from the button's own width, at the right end. It is brought to the front so
    // it covers whatever slid under it.
    deleteButton_->setFrame(CGRectMake(size.width - slide, 0, slide, size.height));
    bringSubviewToFront(deleteButton_);
  }
  // The labels are framed in content-view coordinates, so the slide does not move them within the
  // content view.
  layoutBuiltInViews(content);
}

// An image view counts only once it has an image. With a 287-wide content view and a 29-wide
// image, x = 15 + 29 + 15 = 59 and the text gets 287 - 59 - 15 = 213, halved for Value1 and
// Value2.
void UITableViewCell::layoutBuiltInViews(CGSize content) {
  CGFloat x = kMargin;
  if (imageView_ && imageView_->image()) {
    const CGSize s = imageView_->image()->size();
    imageView_->setFrame(CGRectMake(kMargin, (content.height - s.height) / 2, s.width, s.height));
    x += s.width + kMargin;
  }
  const CGFloat width = std::max<CGFloat>(content.width - x - kMargin, 0);
  const CGFloat h = content.height;
  switch (style_) {
    case UITableViewCellStyle::Default:
      if (textLabel_) textLabel_->setFrame(CGRectMake(x, 0, width, h));
      break;
    case UITableViewCellStyle::Value1:
    case UITableViewCellStyle::Value2:
      if (textLabel_) textLabel_->setFrame(CGRectMake(x, 0, width / 2, h));
      if (detailTextLabel_) detailTextLabel_->setFrame(CGRectMake(x + width / 2, 0, width / 2, h));
      break;
    case UITableViewCellStyle::Subtitle:
      if (textLabel_) textLabel_->setFrame(CGRectMake(x, 0, width, h / 2));
      if (detailTextLabel_) detailTextLabel_->setFrame(CGRectMake(x, h / 2, width, h / 2));
      break;
  }
}

// Each new touch starts as a possible tap.
void UITableViewCell::touchesBegan_withEvent(const UITouchSet&, UIEvent*) {
  touchMoved_ = false;
  if (auto table = tableView()) table->cellTouchBegan(*this);
}

// Window coordinates measure the finger's own travel, even if the cell moves under it. A move of
// (6, 8) is exactly 10 and is still a tap. The first move past that reports the end, unselected,
// once.
void UITableViewCell::touchesMoved_withEvent(const UITouchSet& touches, UIEvent*) {
  if (touches.empty()) return;
  const CGPoint now = touches.front()->windowLocation(), start = touches.front()->startWindowLocation();
  if (std::hypot(now.x - start.x, now.y - start.y) > kTapSlop && !touchMoved_) {
    touchMoved_ = true;
    if (auto table = tableView()) table->cellTouchEnded(*this, false);
  }
}

// Selects only when the finger lifts inside the cell's bounds, and nothing is reported after a
// move that already ended it.
void UITableViewCell::touchesEnded_withEvent(const UITouchSet& touches, UIEvent*) {
  if (touchMoved_ || touches.empty()) return;
  const bool inside = pointInside_withEvent(touches.front()->locationInView(shared_from_this()), nullptr);
  if (auto table = tableView()) table->cellTouchEnded(*this, inside);
}

// Reports an unselected end unless a move already did.
void UITableViewCell::touchesCancelled_withEvent(const UITouchSet&, UIEvent*) {
  if (touchMoved_) return;
  if (auto table = tableView()) table->cellTouchEnded(*this, false);
}

void UITableViewCell::describeForDump(DumpLine& line) const {
  UIView::describeForDump(line);
  if (textLabel_) line.text = textLabel_->text();
  if (auto table = tableView()) {
    if (auto path = table->indexPathForCell(*this)) line.flags.push_back("row=" + path->description());
  }
  if (selected_) line.flags.push_back("selected");
  if (accessoryType_ == UITableViewCellAccessoryType::Checkmark) line.flags.push_back("checkmark");
}
