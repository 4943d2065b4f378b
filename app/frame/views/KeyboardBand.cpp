/*
 * Lays and lifts the clear band that closes the keyboard on a tap, held by the screen through the
 * band pointer it passes in.
 */
#include "app/frame/views/KeyboardBand.h"

#include "platform/foundation/UIColor.h"
#include "platform/ui/UIButton.h"

namespace KeyboardBand {

void lay(std::shared_ptr<UIButton>& band, const std::shared_ptr<UIView>& host, const std::shared_ptr<UIView>& bar,
         const std::shared_ptr<void>& owner, std::function<void()> closeKeyboard) {
  // The earlier band goes first, so repeated editings leave at most one band over the screen.
  lift(band);
  band = UIButton::buttonWithType(UIButtonType::Custom);
  band->setFrame(CGRectMake(0, kTop, bar->frame().size.width, kHeight));
  band->setBackgroundColor(UIColor::clearColor());
  band->addTarget_action_forControlEvents(owner, "downKeyboard", UIControlEventTouchUpInside,
                                          [closeKeyboard = std::move(closeKeyboard)](UIControl&) { closeKeyboard(); });
  host->addSubview(band);
  // The band was added on top; bringing the bar forward keeps it above the band and still
  // tappable.
  host->bringSubviewToFront(bar);
}

void lift(std::shared_ptr<UIButton>& band) {
  if (band) band->removeFromSuperview();
  band.reset();
}

}  // namespace KeyboardBand
