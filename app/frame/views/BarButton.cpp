/*
 * Makes the toggle buttons of the work bars: a custom DigButton with normal and selected pictures,
 * a grey 14-point normal title, and a white ground at the requested alpha.
 */
#include "app/frame/views/BarButton.h"

#include "app/base/util/PureColorImage.h"
#include "app/frame/views/DigButton.h"
#include "platform/image/UIImage.h"
#include "platform/ui/UILabel.h"

namespace BarButton {

std::shared_ptr<DigButton> make(const std::string& normalImage, const std::string& selectedImage,
                                const std::string& title, double whiteAlpha) {
  auto button = DigButton::buttonWithType(UIButtonType::Custom);
  button->setImage_forState(UIImage::imageNamed(normalImage), UIControlStateNormal);
  button->setImage_forState(UIImage::imageNamed(selectedImage), UIControlStateSelected);
  button->setTitle_forState(title, UIControlStateNormal);
  button->setTitleColor_forState(UIColor::grayColor(), UIControlStateNormal);
  button->titleLabel()->setFont(UIFont::systemFontOfSize(14));
  // The button stretches this 1 x 1 image over its whole background. A whiteAlpha of 0.5 gives a
  // half-transparent white ground.
  button->setBackgroundImage_forState(
      PureColorImage::getImageWithPureColor_size(UIColor::colorWithWhite_alpha(1, whiteAlpha), CGSizeMake(1, 1)),
      UIControlStateNormal);
  return button;
}

}  // namespace BarButton
