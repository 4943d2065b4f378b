#include "app/messages/UITableViewCellWithRedTip.h"

#include "app/base/util/CountText.h"
#include "app/frame/views/AvatarImageView.h"
#include "platform/foundation/Value.h"
#include "platform/ui/UILabel.h"

namespace {

constexpr CGFloat kCountFontSize = 13;

}  // namespace

std::shared_ptr<UITableViewCellWithRedTip> UITableViewCellWithRedTip::initWithStyle_reuseIdentifier(
    UITableViewCellStyle style, const std::string& reuseIdentifier) {
  auto cell = std::make_shared<UITableViewCellWithRedTip>(style, reuseIdentifier);
  cell->setUp();
  return cell;
}

void UITableViewCellWithRedTip::setUp() {
  staticLabel_ = UILabel::initWithFrame(CGRectZero);
  contentView()->addSubview(staticLabel_);

  redDot_ = AvatarImageView::initWithFrame(CGRectMake(0, 0, kDotSide, kDotSide));
  redDot_->setBackgroundColor(UIColor::redColor());
  countLabel_ = UILabel::initWithFrame(CGRectMake(0, 0, kDotSide, kDotSide));
  countLabel_->setTextColor(UIColor::whiteColor());
  countLabel_->setFont(UIFont::systemFontOfSize(kCountFontSize));
  countLabel_->setTextAlignment(NSTextAlignment::Center);
  countLabel_->setBackgroundColor(UIColor::clearColor());
  redDot_->addSubview(countLabel_);
  contentView()->addSubview(redDot_);
  setTipCount("0");
}

void UITableViewCellWithRedTip::setTipCount(const std::string& count) {
  tipCount_ = count;
  // Only a count above zero shows; "(null)", a negative one or a text is no news.
  countLabel_->setText(CountText::brief(count, "0"));
  redDot_->setHidden(CountText::isEmpty(count));
}

void UITableViewCellWithRedTip::layoutSubviews() {
  UITableViewCell::layoutSubviews();
  const CGSize content = contentView()->bounds().size;
  // As wide as the text, the row's full height.
  const CGSize text = staticLabel_->sizeThatFits(CGSizeMake(0, content.height));
  staticLabel_->setFrame(CGRectMake(kLabelLeft, 0, text.width, content.height));
  redDot_->setFrame(CGRectMake(content.width - kDotRightMargin - kDotSide, (content.height - kDotSide) / 2, kDotSide,
                               kDotSide));
}
