/*
 * Drives one shared HUD view through static calls and creates the view on first use. present
 * stores the status, mask and look, sizes the view to the key window and puts it on top. For the
 * Info look, present also schedules a one-shot timer whose delay grows with the status length.
 * remove cancels any pending timer and takes the view down. The colours live in a file-wide style
 * rather than in the view, and the static getters return defaults when no HUD exists.
 * resetForTesting drops the view and restores the default style.
 */
#include "platform/ui/ProgressHUD.h"

#include <algorithm>

#include "platform/foundation/Text.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIWindow.h"

namespace {

struct Style {
  UIColor background = UIColor::whiteColor();
  UIColor foreground = UIColor::blackColor();
};

Style& style() {
  static Style s;
  return s;
}

std::shared_ptr<ProgressHUD>& sharedHUD() {
  static std::shared_ptr<ProgressHUD> view;
  return view;
}

}  // namespace

ProgressHUD::ProgressHUD(const CGRect& frame) : UIView(frame) { setOpaque(false); }

// Changes the shared style, not this view's own background, which present uses for the mask.
void ProgressHUD::setBackgroundColor(const UIColor& color) { style().background = color; }

void ProgressHUD::setForegroundColor(const UIColor& color) { style().foreground = color; }

UIColor ProgressHUD::hudBackgroundColor() { return style().background; }

UIColor ProgressHUD::hudForegroundColor() { return style().foreground; }

std::shared_ptr<ProgressHUD> ProgressHUD::sharedView() {
  auto& view = sharedHUD();
  if (!view) view = std::make_shared<ProgressHUD>();
  return view;
}

void ProgressHUD::show() { showWithStatus(""); }

void ProgressHUD::showWithStatus(const std::string& status) {
  sharedView()->present(status, ProgressHUDMaskType::None, Look::Progress);
}

void ProgressHUD::showWithStatus_maskType(const std::string& status, ProgressHUDMaskType mask) {
  sharedView()->present(status, mask, Look::Progress);
}

void ProgressHUD::showInfoWithStatus(const std::string& status) {
  sharedView()->present(status, ProgressHUDMaskType::None, Look::Info);
}

void ProgressHUD::showInfoWithStatus_maskType(const std::string& status, ProgressHUDMaskType mask) {
  sharedView()->present(status, mask, Look::Info);
}

void ProgressHUD::dismiss() {
  // Does nothing when no HUD was ever created; no view is created here.
  if (auto& view = sharedHUD()) view->remove();
}

bool ProgressHUD::isVisible() { return sharedHUD() && sharedHUD()->visible_; }

std::string ProgressHUD::status() { return sharedHUD() ? sharedHUD()->status_ : std::string(); }

ProgressHUD::Look ProgressHUD::look() { return sharedHUD() ? sharedHUD()->look_ : Look::Progress; }

ProgressHUDMaskType ProgressHUD::maskType() {
  return sharedHUD() ? sharedHUD()->mask_ : ProgressHUDMaskType::None;
}

NSTimeInterval ProgressHUD::displayDurationForString(const std::string& status) {
  // 1.5 s plus 0.05 s per unit of Text::length, capped at 5 s: 20 gives 2.5 s, and 70 or more
  // gives 5 s.
  return std::min(1.5 + 0.05 * static_cast<double>(Text::length(status)), 5.0);
}

void ProgressHUD::present(const std::string& status, ProgressHUDMaskType mask, Look look) {
  // Cancels the timer of an earlier Info show, so it cannot take down this newer display.
  if (dismissTimer_) dismissTimer_->invalidate();
  dismissTimer_.reset();
  status_ = status;
  mask_ = mask;
  look_ = look;
  visible_ = true;
  // Only the Black mask dims the screen; Clear and None leave the view transparent.
  UIView::setBackgroundColor(mask == ProgressHUDMaskType::Black
                                 ? std::optional<UIColor>(UIColor::colorWithWhite_alpha(0, 0.5))
                                 : std::nullopt);
  // Without a mask the overlay lets every touch through to the screen.
  setUserInteractionEnabled(mask != ProgressHUDMaskType::None);
  // With no key window the state is still stored, but the view is not placed anywhere.
  if (auto window = UIApplication::sharedApplication().keyWindow()) {
    setFrame(window->bounds());
    window->addSubview(shared_from_this());
    // Keeps the HUD above any views added to the window since its last show.
    window->bringSubviewToFront(shared_from_this());
    // The window keeps what it said, also once it has gone.
    if (!status.empty()) window->recordShownText("hud", status);
  }
  if (look == Look::Info) {
    // Held weakly so the timer does not keep the HUD alive; a dropped HUD makes the block do
    // nothing.
    const std::weak_ptr<UIView> weakSelf = weak_from_this();
    dismissTimer_ = NSTimer::scheduledTimerWithTimeInterval_repeats_block(
        displayDurationForString(status), false, [weakSelf](NSTimer&) {
          if (auto self = std::static_pointer_cast<ProgressHUD>(weakSelf.lock())) self->remove();
        });
  }
  setNeedsDisplay();
}

void ProgressHUD::remove() {
  if (dismissTimer_) dismissTimer_->invalidate();
  dismissTimer_.reset();
  visible_ = false;
  removeFromSuperview();
}

void ProgressHUD::resetForTesting() {
  // Removed before the pointer is reset, so the old view leaves its window and its timer stops.
  if (auto& view = sharedHUD()) view->remove();
  sharedHUD().reset();
  style() = Style();
}

void ProgressHUD::describeForDump(DumpLine& line) const {
  UIView::describeForDump(line);
  line.text = status_;
  // The None mask adds no flag.
  if (mask_ == ProgressHUDMaskType::Clear) line.flags.push_back("mask=clear");
  if (mask_ == ProgressHUDMaskType::Black) line.flags.push_back("mask=black");
  if (look_ == Look::Info) line.flags.push_back("info");
}
