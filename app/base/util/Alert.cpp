#include "app/base/util/Alert.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIWindow.h"

namespace {

constexpr CGFloat kBoxWidth = 150;
constexpr CGFloat kBoxHeight = 80;

// The boxes shown, with their texts, while they lie on a window.
struct ShownToast {
  std::string text;
  std::weak_ptr<UIView> box;
};

std::vector<ShownToast>& shownToasts() {
  static std::vector<ShownToast> shown;
  return shown;
}

// A box with this text still lies on the window: several reads that fail
// together (a page's profile and its list) say it once.
bool alreadyShowing(const std::string& text, const UIWindow& window) {
  auto& shown = shownToasts();
  std::erase_if(shown, [](const ShownToast& toast) {
    const auto box = toast.box.lock();
    return !box || !box->superview();
  });
  return std::any_of(shown.begin(), shown.end(), [&](const ShownToast& toast) {
    const auto box = toast.box.lock();
    return toast.text == text && box && box->superview().get() == &window;
  });
}

void show(const std::string& text) {
  const auto window = UIApplication::sharedApplication().keyWindow();
  if (!window) {
    LOG_WARN("toast \"{}\" not shown: no key window", text);
    return;
  }
  if (alreadyShowing(text, *window)) {
    LOG_DEBUG("toast \"{}\" already showing", text);
    return;
  }
  const CGRect screen = UIScreen::mainScreen().bounds();
  const auto box = UIView::initWithFrame(CGRectMake(screen.size.width * 0.5 - kBoxWidth / 2,
                                                    screen.size.height * 0.5 - kBoxHeight / 2 - 50, kBoxWidth,
                                                    kBoxHeight));
  box->setBackgroundColor(UIColor::colorWithRed_green_blue_alpha(0, 0, 0, 0.5));
  box->layer()->setCornerRadius(5);

  const auto label = UILabel::initWithFrame(CGRectMake(0, 10, kBoxWidth, 50));
  label->setBackgroundColor(UIColor::clearColor());
  label->setTextColor(UIColor::whiteColor());
  label->setTextAlignment(NSTextAlignment::Center);
  label->setLineBreakMode(NSLineBreakMode::ByCharWrapping);
  label->setNumberOfLines(0);
  box->addSubview(label);
  label->setText(text);

  // The box only tells: a finger goes through it to what lies beneath, and
  // the window keeps taking touches, so no control waits for a toast to go.
  box->setUserInteractionEnabled(false);
  window->addSubview(box);
  shownToasts().push_back({text, box});
  // It fades and goes by itself: the window keeps what it said.
  window->recordShownText("toast", text);
  UIView::animateWithDuration_animations(Alert::kFadeDuration, [box] { box->setAlpha(0); });
  DispatchQueue::main()->after(Alert::kRemovalDelay, [box] { box->removeFromSuperview(); });
}

}  // namespace

void Alert::showAlert(const std::string& text) {
  if (text.empty()) return;
  if (isMainThread()) {
    show(text);
  } else {
    DispatchQueue::main()->async([text] { show(text); });
  }
}
