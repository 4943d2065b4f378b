/*
 * Shows one status banner across the top of the key window: a centred text label, with a progress
 * bar along its bottom edge whose width is the clamped progress times the banner's width. The
 * banner lives in one static slot. shared() builds it on first use, while banner(), showProgress
 * and the queries read the slot without building it. Each present and dismiss bumps generation_,
 * so a delayed dismiss or a finished fade acts only if nothing was shown or dismissed after it was
 * scheduled.
 */
#include "platform/ui/StatusBarNotification.h"

#include <algorithm>

#include "platform/ui/ScreenDump.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIFont.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"

namespace {
// Returned by reference so that resetForTesting can empty the slot and the next shared() builds a
// fresh banner.
std::shared_ptr<StatusBarNotification>& sharedNotification() {
  static std::shared_ptr<StatusBarNotification> slot;
  return slot;
}
}  // namespace

StatusBarNotification::StatusBarNotification(const CGRect& frame) : UIView(frame) {
  setBackgroundColor(UIColor::whiteColor());
}

std::shared_ptr<StatusBarNotification> StatusBarNotification::shared() {
  auto& slot = sharedNotification();
  if (!slot) {
    const CGFloat width = UIScreen::mainScreen().bounds().size.width;
    slot = std::make_shared<StatusBarNotification>(CGRectMake(0, 0, width, kHeight));
    slot->label_ = UILabel::initWithFrame(slot->bounds());
    slot->label_->setFont(UIFont::systemFontOfSize(12));
    slot->label_->setTextAlignment(NSTextAlignment::Center);
    slot->addSubview(slot->label_);
    // Starts with no width; layoutSubviews sizes it from progress_.
    slot->bar_ = UIView::initWithFrame(CGRectMake(0, kHeight - kBarHeight, 0, kBarHeight));
    slot->bar_->setBackgroundColor(UIColor::rgb255(153, 199, 51));
    slot->addSubview(slot->bar_);
  }
  return slot;
}

std::shared_ptr<StatusBarNotification> StatusBarNotification::banner() { return sharedNotification(); }

void StatusBarNotification::resetForTesting() {
  auto& slot = sharedNotification();
  if (slot) slot->removeFromSuperview();
  slot.reset();
}

void StatusBarNotification::showWithStatus(const std::string& status) { shared()->present(status); }

void StatusBarNotification::showWithStatus_dismissAfter(const std::string& status, NSTimeInterval seconds) {
  auto banner = shared();
  banner->present(status);
  // Captured so that a later present or dismiss, which bumps generation_, cancels this timer's
  // dismiss: if "A" is shown for 3 s and then "B", "B" stays up when A's timer fires.
  const unsigned generation = banner->generation_;
  std::weak_ptr<UIView> weak = banner->weak_from_this();
  NSTimer::scheduledTimerWithTimeInterval_repeats_block(seconds, false, [weak, generation](NSTimer&) {
    auto view = std::static_pointer_cast<StatusBarNotification>(weak.lock());
    if (view && view->generation_ == generation) dismissAnimated(true);
  });
}

void StatusBarNotification::present(const std::string& status) {
  ++generation_;
  status_ = status;
  label_->setText(status);
  visible_ = true;
  setAlpha(1);
  setProgressValue(0);
  auto window = UIApplication::sharedApplication().keyWindow();
  // With no key window the banner still counts as visible and keeps its text, but it sits in no
  // window.
  if (!window) return;
  setFrame(CGRectMake(0, 0, window->bounds().size.width, kHeight));
  if (superview() != window) {
    removeFromSuperview();
    window->addSubview(shared_from_this());
  } else {
    window->bringSubviewToFront(shared_from_this());
  }
}

void StatusBarNotification::showProgress(CGFloat progress) {
  auto banner = sharedNotification();
  // Never builds or shows the banner, so progress reported before a present is dropped.
  if (!banner || !banner->visible_) return;
  banner->setProgressValue(progress);
  if (auto window = banner->superview()) window->bringSubviewToFront(banner);
}

void StatusBarNotification::setProgressValue(CGFloat progress) {
  // Clamped to 0...1 (1.4 gives a full-width bar, -0.2 an empty one), then laid out at once rather
  // than on a later layout pass.
  progress_ = std::clamp<CGFloat>(progress, 0, 1);
  setNeedsLayout();
  layoutIfNeeded();
}

void StatusBarNotification::layoutSubviews() {
  if (label_) label_->setFrame(CGRectMake(0, 0, bounds().size.width, kHeight - kBarHeight));
  if (bar_) bar_->setFrame(CGRectMake(0, kHeight - kBarHeight, bounds().size.width * progress_, kBarHeight));
}

void StatusBarNotification::dismissAnimated(bool animated) {
  auto banner = sharedNotification();
  if (!banner || !banner->visible_) return;
  banner->visible_ = false;
  // The fade's completion removes the banner only if this number still holds, so a present during
  // the fade keeps it on screen.
  const unsigned generation = ++banner->generation_;
  if (!animated) {
    banner->removeFromSuperview();
    return;
  }
  std::weak_ptr<UIView> weak = banner->weak_from_this();
  UIView::animateWithDuration_animations_completion(
      kAnimationDuration, [&] { banner->setAlpha(0); },
      [weak, generation](bool) {
        auto view = std::static_pointer_cast<StatusBarNotification>(weak.lock());
        if (view && view->generation_ == generation) view->removeFromSuperview();
      });
}

bool StatusBarNotification::isVisible() {
  auto banner = sharedNotification();
  return banner && banner->visible_;
}

std::string StatusBarNotification::currentStatus() {
  auto banner = sharedNotification();
  return banner && banner->visible_ ? banner->status_ : std::string();
}

CGFloat StatusBarNotification::currentProgress() {
  auto banner = sharedNotification();
  return banner && banner->visible_ ? banner->progress_ : 0;
}

void StatusBarNotification::describeForDump(DumpLine& line) const {
  UIView::describeForDump(line);
  // status_ is not cleared on dismissal, so the line keeps the last status.
  line.text = status_;
  line.flags.push_back("progress=" + ScreenDump::formatNumber(progress_));
}
