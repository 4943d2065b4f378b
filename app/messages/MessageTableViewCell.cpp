#include "app/messages/MessageTableViewCell.h"

#include <algorithm>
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
constexpr CGFloat kUnsentFontSize = 12;
constexpr CGFloat kUnsentGap = 4;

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

const std::shared_ptr<UILabel>& MessageTableViewCell::unsentLabel() {
  if (!unsentLabel_) {
    unsentLabel_ = UILabel::initWithFrame(CGRectZero);
    unsentLabel_->setTextColor(UIColor::redColor());
    unsentLabel_->setFont(UIFont::systemFontOfSize(kUnsentFontSize));
    unsentLabel_->setBackgroundColor(UIColor::clearColor());
    unsentLabel_->setHidden(true);
    // Before the words, as it reads.
    const auto content = contentLabel();
    if (content && content->superview()) {
      content->superview()->insertSubview_belowSubview(unsentLabel_, content);
    } else {
      contentView()->addSubview(unsentLabel_);
    }
  }
  return unsentLabel_;
}

void MessageTableViewCell::setUnsentNote(const std::string& note) {
  const auto content = contentLabel();
  if (!content) return;
  if (!contentFrame_) contentFrame_ = content->frame();
  const CGRect line = *contentFrame_;
  const auto label = unsentLabel();
  label->setText(note);
  label->setHidden(note.empty());
  if (note.empty()) {
    content->setFrame(line);
    return;
  }
  // The note first, then the words on what is left of the line.
  const CGFloat width = std::min(label->sizeThatFits(line.size).width, line.size.width / 2);
  label->setFrame(CGRectMake(line.origin.x, line.origin.y, width, line.size.height));
  const CGFloat shift = width + kUnsentGap;
  content->setFrame(CGRectMake(line.origin.x + shift, line.origin.y, line.size.width - shift, line.size.height));
}

void MessageTableViewCell::awakeFromNib() {
  UITableViewCell::awakeFromNib();
  setBackgroundColor(ZavoColors::barBackground());
  setTipCount("0");
}

}  // namespace MessageCentre
