/*
 * Builds section header and footer views whose content view, labels and background are made on
 * demand and sized from the view's bounds. The text and detail labels go into the content view
 * when first asked for and mark the view for layout, and layoutSubviews then frames only those
 * that exist.
 */
#include "platform/ui/UITableViewHeaderFooterView.h"

#include "platform/ui/UILabel.h"

std::shared_ptr<UITableViewHeaderFooterView> UITableViewHeaderFooterView::initWithReuseIdentifier(
    const std::string& reuseIdentifier) {
  auto view = std::make_shared<UITableViewHeaderFooterView>(reuseIdentifier);
  // Asking for the content view here makes it exist from the start, before any label is requested.
  view->contentView();
  return view;
}

// Starts 320 by 22; the content view takes these bounds and is resized to the current bounds on
// each layout.
UITableViewHeaderFooterView::UITableViewHeaderFooterView(std::string reuseIdentifier)
    : UIView(CGRectMake(0, 0, 320, 22)), reuseIdentifier_(std::move(reuseIdentifier)) {}

std::shared_ptr<UIView> UITableViewHeaderFooterView::contentView() {
  if (!contentView_) {
    contentView_ = std::make_shared<UIView>(bounds());
    addSubview(contentView_);
  }
  return contentView_;
}

std::shared_ptr<UILabel> UITableViewHeaderFooterView::textLabel() {
  if (!textLabel_) {
    textLabel_ = std::make_shared<UILabel>();
    textLabel_->setFont(UIFont::systemFontOfSize(14));
    textLabel_->setTextColor(UIColor::darkGrayColor());
    contentView()->addSubview(textLabel_);
    setNeedsLayout();
  }
  return textLabel_;
}

std::shared_ptr<UILabel> UITableViewHeaderFooterView::detailTextLabel() {
  if (!detailTextLabel_) {
    detailTextLabel_ = std::make_shared<UILabel>();
    contentView()->addSubview(detailTextLabel_);
    setNeedsLayout();
  }
  return detailTextLabel_;
}

void UITableViewHeaderFooterView::setBackgroundView(const std::shared_ptr<UIView>& view) {
  if (backgroundView_) backgroundView_->removeFromSuperview();
  backgroundView_ = view;
  // Index 0 puts the background beneath the content view and its labels.
  if (view) insertSubview_atIndex(view, 0);
  setNeedsLayout();
}

void UITableViewHeaderFooterView::layoutSubviews() {
  contentView()->setFrame(bounds());
  if (backgroundView_) backgroundView_->setFrame(bounds());
  const CGSize s = bounds().size;
  // Title inset 15 on the left and clamped at zero width: a 320-wide view gives a label at x 15,
  // 290 wide.
  if (textLabel_) textLabel_->setFrame(CGRectMake(15, 0, std::max<CGFloat>(s.width - 30, 0), s.height));
  // Detail takes the right half less 15: at width 320 it starts at 160 and is 145 wide.
  if (detailTextLabel_) detailTextLabel_->setFrame(CGRectMake(s.width / 2, 0, std::max<CGFloat>(s.width / 2 - 15, 0), s.height));
}

void UITableViewHeaderFooterView::describeForDump(DumpLine& line) const {
  UIView::describeForDump(line);
  if (textLabel_) line.text = textLabel_->text();
}
