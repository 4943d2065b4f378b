/*
 * Moves a scroll view's content and indicator insets by the change from the insets last added to
 * the new ones, so insets set elsewhere stay underneath.
 */
#include "platform/ui/ContentInsetAdjustment.h"

#include "platform/ui/UIScrollView.h"

namespace {

// Takes out what was added before and puts in the new amount, e.g. top 74 with 64 removed and 88
// added gives 98.
UIEdgeInsets shifted(UIEdgeInsets value, UIEdgeInsets removed, UIEdgeInsets added) {
  return UIEdgeInsetsMake(value.top - removed.top + added.top, value.left - removed.left + added.left,
                          value.bottom - removed.bottom + added.bottom, value.right - removed.right + added.right);
}

}  // namespace

void ContentInsetAdjustment::apply(const std::shared_ptr<UIScrollView>& target, UIEdgeInsets insets) {
  // A new target starts from nothing added, and the old one loses what was added to it.
  if (auto previous = target_.lock(); previous != target) {
    if (previous) {
      previous->setContentInset(shifted(previous->contentInset(), applied_, {}));
      previous->setScrollIndicatorInsets(shifted(previous->scrollIndicatorInsets(), applied_, {}));
    }
    target_ = target;
    applied_ = {};
  }
  if (!target || insets == applied_) return;
  const UIEdgeInsets before = target->contentInset();
  // Read before the insets change, because resting at the top means an offset of minus the old top
  // inset.
  const bool restingAtTop = target->contentOffset().y == -before.top;
  const UIEdgeInsets after = shifted(before, applied_, insets);
  target->setContentInset(after);
  target->setScrollIndicatorInsets(shifted(target->scrollIndicatorInsets(), applied_, insets));
  applied_ = insets;
  if (restingAtTop) target->setContentOffset(CGPointMake(target->contentOffset().x, -after.top));
}
