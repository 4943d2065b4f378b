/*
 * Builds the like and follow toggle. Every constructor path wires the button's own dig as its
 * touch-up-inside action, so a tap flips the selection, stores 1 or 0 in digStatus_ and plays a
 * scale pop on the image view's layer. setDigStatus sets the state without the pop. The two image
 * setters keep each picture as a field and also as the button's image for that state.
 * registerLayoutClass lets layout files set both pictures by name.
 */
#include "app/frame/views/DigButton.h"

#include <mutex>

#include "platform/ui/CAKeyframeAnimation.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/LayoutClassRegistry.h"
#include "platform/ui/UIImageView.h"

// The type argument is ignored, and the button starts with a zero frame.
std::shared_ptr<DigButton> DigButton::buttonWithType(UIButtonType) { return std::make_shared<DigButton>(); }

std::shared_ptr<DigButton> DigButton::initWithFrame(const CGRect& frame) { return std::make_shared<DigButton>(frame); }

DigButton::DigButton(const CGRect& frame) : UIButton(frame) {
  // The action casts the sender back to a DigButton instead of capturing this, so the closure
  // holds no pointer to the button; a sender of another class does nothing.
  addTarget_action_forControlEvents(nullptr, "dig", UIControlEventTouchUpInside, [](UIControl& sender) {
    if (auto* button = dynamic_cast<DigButton*>(&sender)) button->dig();
  });
  setContentMode(UIViewContentMode::Center);
}

void DigButton::dig() {
  setSelected(!isSelected());
  // Follows the new selection: a tap on a selected button gives 0, and a tap on an unselected one
  // gives 1.
  digStatus_ = isSelected() ? 1 : 0;
  // Three values over four key times, as the engine spreads them: from
  // almost nothing past 0.8 to 1.3, back to normal size once removed.
  auto pop = CAKeyframeAnimation::animationWithKeyPath("transform.scale");
  pop->setValues({0.08, 0.8, 1.3});
  pop->setKeyTimes({0.0, 0.5, 0.8, 1.0});
  pop->setCalculationMode("linear");
  pop->setRemovedOnCompletion(true);
  imageView()->layer()->addAnimation_forKey(pop, kPopAnimationKey);
}

void DigButton::setDigStatus(NSInteger status) {
  digStatus_ = status;
  // A status of 2 is stored as 2 and selects the button just as 1 would.
  setSelected(status != 0);
}

void DigButton::setImageNormal(const std::shared_ptr<UIImage>& image) {
  imageNormal_ = image;
  setImage_forState(image, UIControlStateNormal);
}

void DigButton::setImageSelected(const std::shared_ptr<UIImage>& image) {
  imageSelected_ = image;
  setImage_forState(image, UIControlStateSelected);
}

void DigButton::registerLayoutClass() {
  // call_once limits the registration to the first call, even when several threads call it.
  static std::once_flag once;
  std::call_once(once, [] {
    LayoutClassRegistry::registerClass<DigButton>("DigButton", "UIButton")
        .property<std::shared_ptr<UIImage>>("imageNormal",
                                            [](DigButton& b, const std::shared_ptr<UIImage>& i) { b.setImageNormal(i); })
        .property<std::shared_ptr<UIImage>>(
            "imageSelected", [](DigButton& b, const std::shared_ptr<UIImage>& i) { b.setImageSelected(i); });
  });
}
