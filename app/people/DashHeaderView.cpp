#include "app/people/DashHeaderView.h"

#include "platform/image/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIFont.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISegmentedControl.h"

namespace {

const UIColor kFieldGrey = UIColor::colorWithRed_green_blue_alpha(0.937255, 0.937255, 0.956863, 1);
const UIColor kGreen = UIColor::colorWithRed_green_blue_alpha(0.6, 0.78, 0.2, 1);
constexpr CGFloat kSegmentWidth = 220;
constexpr CGFloat kSegmentHeight = 30;
constexpr CGFloat kSegmentCentreFromBottom = 25;
constexpr CGFloat kIconSide = 20;

}  // namespace

std::shared_ptr<DashHeaderView> DashHeaderView::initWithFrame(const CGRect& frame) {
  return std::make_shared<DashHeaderView>(frame);
}

const std::shared_ptr<UIButton>& DashHeaderView::searchButton() {
  if (!searchButton_) {
    searchButton_ = UIButton::buttonWithType(UIButtonType::Custom);
    searchButton_->setFrame(CGRectMake(10, 10, bounds().size.width - 20, 40));
    searchButton_->setTitle_forState(kSearchTitle, UIControlStateNormal);
    searchButton_->setTitleColor_forState(UIColor::grayColor(), UIControlStateNormal);
    searchButton_->titleLabel()->setFont(UIFont::systemFontOfSize(14));
    searchButton_->titleLabel()->setTextAlignment(NSTextAlignment::Left);
    searchButton_->setBackgroundColor(kFieldGrey);
  }
  return searchButton_;
}

const std::shared_ptr<UISegmentedControl>& DashHeaderView::segment() {
  if (!segment_) {
    segment_ = UISegmentedControl::initWithItems({kDiscoverItem, kOfficialItem});
    segment_->setBounds(CGRectMake(0, 0, kSegmentWidth, kSegmentHeight));
    segment_->setCenter(
        CGPointMake(bounds().size.width / 2, bounds().size.height - kSegmentCentreFromBottom));
    segment_->setTintColor(kGreen);
    TextAttributes titles;
    titles.foregroundColor = UIColor::blackColor();
    segment_->setTitleTextAttributes_forState(titles, UIControlStateNormal);
    segment_->setSelectedSegmentIndex(0);
  }
  return segment_;
}

void DashHeaderView::layoutSubviews() {
  UIView::layoutSubviews();
  if (placed_) return;
  placed_ = true;
  const auto& button = searchButton();
  auto icon = std::make_shared<UIImageView>(
      CGRectMake(button->bounds().size.width - 40, 10, kIconSide, kIconSide));
  icon->setImage(UIImage::imageNamed("sc"));
  icon->setUserInteractionEnabled(false);
  button->addSubview(icon);
  addSubview(button);
  addSubview(segment());
}
