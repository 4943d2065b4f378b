/*
 * Holds one lazily made BrowserImageView per cell, which the factory adds to the content view;
 * rows don't highlight when tapped.
 */
#include "app/works/ImageTableViewCell.h"

#include "app/frame/views/BrowserImageView.h"
#include "app/frame/views/ZavoColors.h"

std::shared_ptr<ImageTableViewCell> ImageTableViewCell::initWithStyle_reuseIdentifier(
    UITableViewCellStyle style, const std::string& reuseIdentifier) {
  auto cell = std::make_shared<ImageTableViewCell>(style, reuseIdentifier);
  cell->setBackgroundColor(ZavoColors::barBackground());
  cell->contentView()->addSubview(cell->sdImageView());
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  return cell;
}

// The factory makes it; a view set later is not added to the content view.
std::shared_ptr<BrowserImageView> ImageTableViewCell::sdImageView() {
  if (!sdImageView_) sdImageView_ = std::make_shared<BrowserImageView>();
  return sdImageView_;
}
