#include "app/messages/CommentDigTableViewCell.h"

#include <mutex>

#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/ZavoColors.h"
#include "platform/ui/LayoutClassRegistry.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

void CommentDigTableViewCell::registerLayoutClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    AvatarImageView::registerLayoutClass();
    DigButton::registerLayoutClass();
    LayoutClassRegistry::registerClass<CommentDigTableViewCell>(kLayoutName, "UITableViewCell")
        .outlet("avatar", &CommentDigTableViewCell::setAvatar)
        .outlet("nameLabel", &CommentDigTableViewCell::setNameLabel)
        .outlet("timeLabel", &CommentDigTableViewCell::setTimeLabel)
        .outlet("replyButton", &CommentDigTableViewCell::setReplyButton)
        .outlet("contentLabel", &CommentDigTableViewCell::setContentLabel)
        .outlet("referenceImageView", &CommentDigTableViewCell::setReferenceImageView)
        .outlet("referenceNameLabel", &CommentDigTableViewCell::setReferenceNameLabel)
        .outlet("referenceContentLabel", &CommentDigTableViewCell::setReferenceContentLabel);
  });
}

void CommentDigTableViewCell::awakeFromNib() {
  UITableViewCell::awakeFromNib();
  setBackgroundColor(ZavoColors::barBackground());
}
