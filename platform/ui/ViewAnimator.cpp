/*
 * Records property changes made inside an animations block on a stack of contexts, then turns each
 * change into a CABasicAnimation on its view's layer. A shared Group counts the animations still
 * running and fires the completion when the last stop handler reports. Global flags turn recording
 * off entirely, or through a nesting counter for the span of a withoutAnimation block. Either way
 * the completion still arrives on the main run loop.
 */
#include "platform/ui/ViewAnimator.h"

#include <cmath>
#include <vector>

#include "platform/ui/CABasicAnimation.h"
#include "platform/ui/UITypes.h"
#include "platform/ui/UIView.h"

namespace {

struct Change {
  std::weak_ptr<UIView> view;
  std::string key;
  CAValue from;
  CAValue to;
};

struct Context {
  std::vector<Change> changes;
};

struct Group {
  std::function<void(bool)> completion;
  int pending = 0;
  // Starts true and is ANDed with each stop result, so one cut animation makes the whole
  // completion report false.
  bool finished = true;

  void stopped(bool ok) {
    finished = finished && ok;
    if (--pending == 0 && completion) {
      // Moving the completion out before calling it keeps it from running a second time.
      auto done = std::move(completion);
      completion = nullptr;
      done(finished);
    }
  }
};

std::vector<Context>& contexts() {
  static std::vector<Context> stack;
  return stack;
}
bool gEnabled = true;
int gSuppressed = 0;

std::string curveName(std::uint32_t options) {
  // Bits 16 to 19 of options choose the curve: options 0x20000 gives 2, so easeOut, and any value
  // above 3 falls back to easeInEaseOut.
  switch ((options >> 16) & 0xF) {
    case 1:
      return "easeIn";
    case 2:
      return "easeOut";
    case 3:
      return "linear";
    default:
      return "easeInEaseOut";
  }
}

void completeSoon(std::function<void(bool)> completion, NSTimeInterval after) {
  if (!completion) return;
  if (after <= 0) {
    NSRunLoop::mainRunLoop().performBlock([c = std::move(completion)] { c(true); });
    return;
  }
  NSRunLoop::mainRunLoop().addTimer(NSTimer::timerWithTimeInterval_repeats_block(
      after, false, [c = std::move(completion)](NSTimer&) { c(true); }));
}

}  // namespace

bool ViewAnimator::isRecording() { return !contexts().empty() && gEnabled && gSuppressed == 0; }

void ViewAnimator::record(const std::shared_ptr<UIView>& view, const std::string& key, CAValue from, CAValue to) {
  if (!view || !isRecording()) return;
  auto& changes = contexts().back().changes;
  for (auto& c : changes) {
    // A key set twice on the same view keeps the first from and the latest to, so alpha going from
    // 1 to 0.5 and then to 0 becomes one change from 1 to 0.
    if (c.key == key && c.view.lock() == view) {
      c.to = std::move(to);
      return;
    }
  }
  changes.push_back({view, key, std::move(from), std::move(to)});
}

void ViewAnimator::animate(NSTimeInterval duration, NSTimeInterval delay, std::uint32_t options,
                           const std::function<void()>& animations, std::function<void(bool)> completion) {
  // Each call pushes its own context, so a nested animate collects its block's changes apart from
  // the outer block's.
  contexts().emplace_back();
  if (animations) animations();
  auto changes = std::move(contexts().back().changes);
  contexts().pop_back();

  if (!gEnabled || gSuppressed > 0 || duration <= 0) {
    // With a zero duration while animation is on, the completion still waits out the delay; when
    // animation is disabled or suppressed, the completion runs on the next run loop turn.
    completeSoon(std::move(completion), gEnabled && gSuppressed == 0 ? delay : 0);
    return;
  }

  std::vector<std::pair<std::shared_ptr<UIView>, Change*>> live;
  // The locked views stay alive through the loop below, and the Change pointers stay valid because
  // changes is not modified afterwards.
  for (auto& c : changes)
    if (auto v = c.view.lock()) live.emplace_back(v, &c);
  if (live.empty()) {
    completeSoon(std::move(completion), 0);
    return;
  }

  auto group = std::make_shared<Group>();
  group->completion = std::move(completion);
  group->pending = static_cast<int>(live.size());
  for (auto& [view, change] : live) {
    auto animation = CABasicAnimation::animationWithKeyPath(change->key);
    animation->setFromValue(change->from);
    animation->setToValue(change->to);
    animation->setDuration(duration);
    animation->setBeginTime(delay);
    animation->setTimingFunction(curveName(options));
    if (options & UIViewAnimationOptionRepeat) animation->setRepeatCount(HUGE_VALF);
    animation->setAutoreverses((options & UIViewAnimationOptionAutoreverse) != 0);
    animation->setBlocksTouches((options & UIViewAnimationOptionAllowUserInteraction) == 0);
    animation->setStopHandler([group](bool finished) { group->stopped(finished); });
    view->layer()->addAnimation_forKey(animation, change->key);
  }
}

void ViewAnimator::transition(const std::shared_ptr<UIView>& view, NSTimeInterval duration, std::uint32_t options,
                              const std::function<void()>& animations, std::function<void(bool)> completion) {
  // The block's changes apply at once and are not recorded; a single animation under the
  // "transition" key covers the span and carries the completion as its stop handler.
  withoutAnimation(animations);
  if (!view || !gEnabled || duration <= 0) {
    completeSoon(std::move(completion), 0);
    return;
  }
  auto animation = CAAnimation::animation();
  animation->setDuration(duration);
  animation->setTimingFunction(curveName(options));
  animation->setBlocksTouches((options & UIViewAnimationOptionAllowUserInteraction) == 0);
  animation->setStopHandler(std::move(completion));
  view->layer()->addAnimation_forKey(animation, "transition");
}

void ViewAnimator::setEnabled(bool on) { gEnabled = on; }

bool ViewAnimator::isEnabled() { return gEnabled; }

void ViewAnimator::withoutAnimation(const std::function<void()>& actions) {
  ++gSuppressed;
  if (actions) actions();
  --gSuppressed;
}
