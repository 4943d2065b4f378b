/*
 * Adds a report button to the avatar row. The factory runs the base setUp, then creates the button
 * through AccusationButton and adds it to the content view.
 */
#include "app/frame/views/UITableViewCellWithAvatarAccusationButton.h"

#include "app/frame/views/DigButton.h"
#include "platform/image/UIImage.h"
#include "platform/ui/UILabel.h"

std::shared_ptr<UITableViewCellWithAvatarAccusationButton>
UITableViewCellWithAvatarAccusationButton::initWithStyle_reuseIdentifier(UITableViewCellStyle style,
                                                                          const std::string& reuseIdentifier) {
  auto cell = std::make_shared<UITableViewCellWithAvatarAccusationButton>(style, reuseIdentifier);
  cell->setUp();
  cell->contentView()->addSubview(cell->AccusationButton());
  return cell;
}

std::shared_ptr<DigButton> UITableViewCellWithAvatarAccusationButton::AccusationButton() {
  if (!accusationButton_) {
    const CGSize size = bounds().size;
    // The frame comes from the cell's bounds at the first access, which the factory makes right
    // after setUp, so later size changes of the row do not move the button. The x leaves an
    // 8-point margin at the right. Normal and selected share the flag image and the red title
    // colour and differ only in title text; highlighted shows a darker red.
    accusationButton_ = DigButton::initWithFrame(CGRectMake(size.width - 8 - 60, size.height / 2, 60, 20));
    accusationButton_->layer()->setBorderWidth(0);
    const auto flag = UIImage::imageNamed("accusation");
    accusationButton_->setImage_forState(flag, UIControlStateNormal);
    accusationButton_->setImage_forState(flag, UIControlStateSelected);
    accusationButton_->setTitle_forState(" 举报", UIControlStateNormal);
    accusationButton_->setTitle_forState(" 已举报", UIControlStateSelected);
    accusationButton_->titleLabel()->setFont(UIFont::systemFontOfSize(14));
    accusationButton_->setTitleColor_forState(UIColor::redColor(), UIControlStateNormal);
    accusationButton_->setTitleColor_forState(UIColor::redColor(), UIControlStateSelected);
    accusationButton_->setTitleColor_forState(UIColor::rgb255(118, 22, 24), UIControlStateHighlighted);
  }
  return accusationButton_;
}
