/*
 * Builds the tag cell's toggle button once, with fixed off colours. On touch up inside, a closure
 * passes the button to the static pressButton, which recolours fill and border from the button's
 * selected state. The cell does not store whether the tag is chosen; that lives in the button.
 */
#include "app/publishing/InnerTopicCollectionViewCell.h"

#include "platform/ui/CALayer.h"
#include "platform/ui/UILabel.h"

namespace {

// The same green serves as the on fill and the on border.
const UIColor kOnColour = UIColor::rgb255(142, 194, 31);
const UIColor kOffBorder = UIColor::rgb255(204, 204, 204);

}  // namespace

std::shared_ptr<InnerTopicCollectionViewCell> InnerTopicCollectionViewCell::initWithFrame(const CGRect& frame) {
  auto cell = std::make_shared<InnerTopicCollectionViewCell>(frame);
  cell->contentView()->addSubview(cell->topicButton());
  return cell;
}

std::shared_ptr<DigButton> InnerTopicCollectionViewCell::topicButton() {
  if (!topicButton_) {
    topicButton_ = DigButton::initWithFrame(bounds());
    topicButton_->setTitleColor_forState(UIColor::blackColor(), UIControlStateNormal);
    topicButton_->setTitleColor_forState(UIColor::whiteColor(), UIControlStateSelected);
    topicButton_->titleLabel()->setFont(UIFont::systemFontOfSize(13));
    topicButton_->setBackgroundColor(UIColor::whiteColor());
    topicButton_->setTintColor(UIColor::clearColor());
    topicButton_->layer()->setBorderWidth(1);
    topicButton_->layer()->setBorderColor(kOffBorder);
    topicButton_->layer()->setCornerRadius(3);
    // The target is null and the closure does the work; dynamic_cast skips any sender that is not
    // a DigButton.
    topicButton_->addTarget_action_forControlEvents(nullptr, "pressButton:", UIControlEventTouchUpInside,
                                                    [](UIControl& sender) {
                                                      if (auto* button = dynamic_cast<DigButton*>(&sender)) {
                                                        pressButton(*button);
                                                      }
                                                    });
  }
  return topicButton_;
}

void InnerTopicCollectionViewCell::pressButton(DigButton& button) {
  // Uses whatever selected state the button holds when called; it does not change that state.
  const bool on = button.isSelected();
  button.setBackgroundColor(on ? kOnColour : UIColor::whiteColor());
  button.layer()->setBorderColor(on ? kOnColour : kOffBorder);
}
