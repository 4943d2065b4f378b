/*
 * Builds a comment row loaded from its layout file. awakeFromNib styles the cell, its avatar, its
 * comment button and its label. setTextForCommentLabel then sizes the label to its text through
 * getContentLabelSizeWithText, the same measure owners can use for row heights.
 * registerLayoutClass binds the three outlets by name, after registering the base class it names
 * as parent.
 */
#include "app/works/CommentTableViewCell.h"

#include <mutex>

#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/CellMeasure.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/ZavoColors.h"
#include "platform/foundation/Log.h"
#include "platform/image/UIImage.h"
#include "platform/ui/LayoutClassRegistry.h"
#include "platform/ui/UILabel.h"

CGSize CommentTableViewCell::getContentLabelSizeWithText(const std::string& text) {
  // Wraps at the key window's width less 16: on a 375-point window the text is measured at 359
  // points wide, at kFontSize.
  return CellMeasure::textSize(text, kFontSize, 8, CellMeasure::keyWindowWidth() - 16);
}

void CommentTableViewCell::setTextForCommentLabel(const std::string& text) {
  textForCommentLabel_ = text;
  const auto label = commentLabel();
  // The text is stored before this check, so textForCommentLabel reads it back even when the
  // outlet is gone.
  if (!label) return;
  label->setText(text);
  const CGRect frame = label->frame();
  const CGSize size = getContentLabelSizeWithText(text);
  // Only the size follows the text; the label keeps the origin the layout file gave it.
  label->setFrame(CGRectMake(frame.origin.x, frame.origin.y, size.width, size.height));
}

void CommentTableViewCell::fo() { LOG_DEBUG("comment button tapped"); }

void CommentTableViewCell::fox() { LOG_DEBUG("comment button: second action"); }

void CommentTableViewCell::awakeFromNib() {
  UITableViewCellWithDottedSeparator::awakeFromNib();
  setBackgroundColor(ZavoColors::barBackground());
  if (const auto picture = avatar()) picture->setImage(UIImage::imageNamed("logo"));
  if (const auto button = commentButton()) {
    const auto icon = UIImage::imageNamed("comment");
    button->setImage_forState(icon, UIControlStateNormal);
    button->setImage_forState(icon, UIControlStateSelected);
    // The action captures the cell weakly, so the button's target does not keep the cell alive.
    const std::weak_ptr<CommentTableViewCell> weak = std::static_pointer_cast<CommentTableViewCell>(shared_from_this());
    button->addTarget_action_forControlEvents(shared_from_this(), "fo", UIControlEventTouchUpInside, [weak](UIControl&) {
      if (const auto self = weak.lock()) self->fo();
    });
  }
  if (const auto label = commentLabel()) {
    label->setFont(UIFont::systemFontOfSize(kFontSize));
    label->setTextColor(UIColor::blackColor());
    // Frame-based layout keeps the frames set by setTextForCommentLabel from being overridden by
    // constraints.
    label->setTranslatesAutoresizingMaskIntoConstraints(true);
    // Unlimited lines with word wrapping let the label take the full measured height.
    label->setNumberOfLines(0);
    label->setLineBreakMode(NSLineBreakMode::ByWordWrapping);
  }
}

void CommentTableViewCell::registerLayoutClass() {
  // call_once makes repeated calls harmless, and the parent class is registered before the class
  // that names it.
  static std::once_flag once;
  std::call_once(once, [] {
    UITableViewCellWithDottedSeparator::registerLayoutClass();
    LayoutClassRegistry::registerClass<CommentTableViewCell>("CommentTableViewCell",
                                                             "UITableViewCellWithDottedSeparator")
        .outlet("commentLabel", &CommentTableViewCell::setCommentLabel)
        .outlet("avatar", &CommentTableViewCell::setAvatar)
        .outlet("commentButton", &CommentTableViewCell::setCommentButton);
  });
}
