#include "app/messages/MessageTableViewCell.h"

#include <mutex>

#include "app/base/util/CountText.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/ZavoColors.h"
#include "platform/foundation/Value.h"
#include "platform/ui/LayoutClassRegistry.h"
#include "platform/ui/UILabel.h"

namespace MessageCentre {

namespace {

constexpr CGFloat kCountFontSize = 13;

}  // namespace

void MessageTableViewCell::registerLayoutClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    AvatarImageView::registerLayoutClass();
    LayoutClassRegistry::registerClass<MessageTableViewCell>(kLayoutName, "UITableViewCell")
        .outlet("avatar", &MessageTableViewCell::setAvatar)
        .outlet("nameLabel", &MessageTableViewCell::setNameLabel)
        .outlet("contentLabel", &MessageTableViewCell::setContentLabel)
        .outlet("dateLabel", &MessageTableViewCell::setDateLabel);
  });
}

const std::shared_ptr<AvatarImageView>& MessageTableViewCell::redDot() {
  if (!redDot_) {
    const CGRect bounds = this->bounds();
    redDot_ = AvatarImageView::initWithFrame(
        CGRectMake(bounds.size.width - kDotRightInset, kDotTop, kDotSide, kDotSide));
    redDot_->setBackgroundColor(UIColor::redColor());
    redDot_->addSubview(countLabel());
    contentView()->addSubview(redDot_);
  }
  return redDot_;
}

const std::shared_ptr<UILabel>& MessageTableViewCell::countLabel() {
  if (!countLabel_) {
    countLabel_ = UILabel::initWithFrame(CGRectMake(0, 0, kDotSide, kDotSide));
    countLabel_->setTextColor(UIColor::whiteColor());
    countLabel_->setFont(UIFont::systemFontOfSize(kCountFontSize));
    countLabel_->setTextAlignment(NSTextAlignment::Center);
    countLabel_->setBackgroundColor(UIColor::clearColor());
  }
  return countLabel_;
}

void MessageTableViewCell::setTipCount(const std::string& count) {
  tipCount_ = count;
  // Only a count above zero shows; "(null)", a negative one or a text is no news.
  countLabel()->setText(CountText::brief(count, "0"));
  redDot()->setHidden(CountText::isEmpty(count));
}

void MessageTableViewCell::awakeFromNib() {
  UITableViewCell::awakeFromNib();
  setBackgroundColor(ZavoColors::barBackground());
  setTipCount("0");
}

}  // namespace MessageCentre
