/*
 * Builds a navigation title from an 80×30 system button that carries the title and a 10-point
 * down-arrow image. Both are made on first access, and the factory adds both as subviews.
 * setTitleString stores the text, puts it on the button and moves the arrow to match the title's
 * length.
 */
#include "app/frame/views/ZavoTitleView.h"

#include "platform/foundation/Text.h"
#include "platform/image/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

std::shared_ptr<ZavoTitleView> ZavoTitleView::initWithFrame(const CGRect& frame) {
  auto view = std::make_shared<ZavoTitleView>(frame);
  view->addSubview(view->titleButton());
  view->addSubview(view->accessoryImage());
  return view;
}

std::shared_ptr<UIButton> ZavoTitleView::titleButton() {
  if (!titleButton_) {
    titleButton_ = UIButton::buttonWithType(UIButtonType::System);
    titleButton_->setFrame(CGRectMake(0, 0, 80, 30));
    titleButton_->titleLabel()->setFont(UIFont::boldSystemFontOfSize(17));
    titleButton_->setTitleColor_forState(UIColor::blackColor(), UIControlStateNormal);
    titleButton_->titleLabel()->setTextAlignment(NSTextAlignment::Center);
  }
  return titleButton_;
}

std::shared_ptr<UIImageView> ZavoTitleView::accessoryImage() {
  if (!accessoryImage_) {
    accessoryImage_ = UIImageView::initWithFrame(CGRectMake(60, 10, 10, 10));
    accessoryImage_->setImage(UIImage::imageNamed("arrowdown"));
  }
  return accessoryImage_;
}

void ZavoTitleView::setTitleString(const std::string& title) {
  titleString_ = title;
  titleButton()->setTitle_forState(title, UIControlStateNormal);
  // The arrow sits at x 60 when Text::length is under 4, inside the 80-point button. For example,
  // a length of 2 gives 2 < 4, so x is 60. Otherwise it sits at x 80, the button's right edge: a
  // length of 5 gives 80.
  const CGFloat x = Text::length(title) < 4 ? 60 : 80;
  accessoryImage()->setFrame(CGRectMake(x, 10, 10, 10));
}
