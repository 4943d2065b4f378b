/*
 * Builds constraints from two items or from a visual format, installs them on a holding view, and
 * describes them for messages. Activation finds the nearest view among the first item and its
 * superviews that the second item descends from, and adds the constraint there. Deactivation
 * removes the constraint from that holder, and isActive is only whether the holder is still alive.
 * Changing the constant or the priority asks the holder for a new layout pass. Views and holder
 * are held weakly, so a constraint never keeps them alive.
 */
#include "platform/ui/NSLayoutConstraint.h"

#include <algorithm>

#include "platform/ui/ScreenDump.h"
#include "platform/ui/UIFaults.h"
#include "platform/ui/UIView.h"
#include "platform/ui/VisualFormat.h"

namespace {

// Names used by description; NotAnAttribute and any value outside the cases fall through to
// "notAnAttribute".
const char* attributeName(NSLayoutAttribute a) {
  switch (a) {
    case NSLayoutAttribute::Left: return "left";
    case NSLayoutAttribute::Right: return "right";
    case NSLayoutAttribute::Top: return "top";
    case NSLayoutAttribute::Bottom: return "bottom";
    case NSLayoutAttribute::Leading: return "leading";
    case NSLayoutAttribute::Trailing: return "trailing";
    case NSLayoutAttribute::Width: return "width";
    case NSLayoutAttribute::Height: return "height";
    case NSLayoutAttribute::CenterX: return "centerX";
    case NSLayoutAttribute::CenterY: return "centerY";
    case NSLayoutAttribute::LastBaseline: return "lastBaseline";
    case NSLayoutAttribute::FirstBaseline: return "firstBaseline";
    case NSLayoutAttribute::NotAnAttribute: break;
  }
  return "notAnAttribute";
}

// A name from a visual format wins; otherwise the view's dump kind, or "nothing" when the view is
// absent or gone.
std::string itemName(const std::shared_ptr<UIView>& view, const std::string& name) {
  if (!name.empty()) return name;
  return view ? view->dumpKind() : "nothing";
}

// Answers the first of `a` and its superviews that `b` descends from. With no second view (a fixed
// size) `a` itself is the holder, and views in separate trees give null.
std::shared_ptr<UIView> commonAncestor(const std::shared_ptr<UIView>& a, const std::shared_ptr<UIView>& b) {
  if (!b) return a;
  for (auto v = a; v; v = v->superview())
    if (b->isDescendantOfView(v.get())) return v;
  return nullptr;
}

}  // namespace

std::shared_ptr<NSLayoutConstraint>
NSLayoutConstraint::constraintWithItem_attribute_relatedBy_toItem_attribute_multiplier_constant(
    const std::shared_ptr<UIView>& view1, NSLayoutAttribute attribute1, NSLayoutRelation relation,
    const std::shared_ptr<UIView>& view2, NSLayoutAttribute attribute2, CGFloat multiplier, CGFloat constant) {
  return std::make_shared<NSLayoutConstraint>(view1, attribute1, relation, view2, attribute2, multiplier, constant);
}

NSLayoutConstraint::NSLayoutConstraint(const std::shared_ptr<UIView>& view1, NSLayoutAttribute attribute1,
                                       NSLayoutRelation relation, const std::shared_ptr<UIView>& view2,
                                       NSLayoutAttribute attribute2, CGFloat multiplier, CGFloat constant)
    : first_(view1), firstAttribute_(attribute1), relation_(relation), second_(view2), secondAttribute_(attribute2),
      multiplier_(multiplier), constant_(constant) {}

std::vector<std::shared_ptr<NSLayoutConstraint>> NSLayoutConstraint::constraintsWithVisualFormat_options_metrics_views(
    const std::string& format, std::uint32_t options, const Metrics& metrics, const Views& views, NSError* error) {
  std::string problem;
  auto made = VisualFormat::parse(format, options, metrics, views, problem);
  // `error` is filled only when parse reported a problem and a pointer was passed; whatever parse
  // made is answered either way.
  if (!problem.empty() && error) *error = NSError{"NSLayoutConstraint", 1, problem};
  return made;
}

void NSLayoutConstraint::activateConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints) {
  for (const auto& c : constraints) c->setActive(true);
}

void NSLayoutConstraint::deactivateConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints) {
  for (const auto& c : constraints) c->setActive(false);
}

void NSLayoutConstraint::setConstant(CGFloat constant) {
  constant_ = constant;
  if (auto h = holder()) h->setNeedsLayout();
}

void NSLayoutConstraint::setPriority(UILayoutPriority priority) {
  priority_ = priority;
  if (auto h = holder()) h->setNeedsLayout();
}

void NSLayoutConstraint::setActive(bool active) {
  // Activating an active constraint does nothing, so it is never added twice to its holder.
  if (active == isActive()) return;
  if (!active) {
    if (auto h = holder()) h->removeConstraint(shared_from_this());
    return;
  }
  auto first = firstItem();
  // A first item that is gone gives no holder, so activation reports a fault and stays inactive.
  auto holder = first ? commonAncestor(first, secondItem()) : nullptr;
  if (!holder) {
    UIFaults::report(UIFaults::Constraints, "cannot activate " + description() + ": its views share no ancestor");
    return;
  }
  holder->addConstraint(shared_from_this());
}

void NSLayoutConstraint::setItemNames(std::string first, std::string second) {
  firstName_ = std::move(first);
  secondName_ = std::move(second);
}

std::string NSLayoutConstraint::description() const {
  std::string out = itemName(firstItem(), firstName_) + "." + attributeName(firstAttribute_);
  // The relation becomes "==", "<=" or anything else ">=".
  out += relation_ == NSLayoutRelation::Equal ? " == " : relation_ == NSLayoutRelation::LessThanOrEqual ? " <= " : " >= ";
  const bool hasSecond = secondAttribute_ != NSLayoutAttribute::NotAnAttribute;
  if (hasSecond) {
    // A constraint with a second item comes out in the shape title.width == 2 * image.width - 4,
    // with the multiplier shown only when it is not 1 and the constant only when it is not 0, its
    // sign written as + or -.
    if (multiplier_ != 1) out += ScreenDump::formatNumber(multiplier_) + " * ";
    out += itemName(secondItem(), secondName_) + "." + attributeName(secondAttribute_);
    if (constant_ != 0) out += (constant_ > 0 ? " + " : " - ") + ScreenDump::formatNumber(std::abs(constant_));
  } else {
    // Without a second attribute only the constant is written, as in v.height == 44, and the
    // multiplier is not shown.
    out += ScreenDump::formatNumber(constant_);
  }
  // The priority is shown only when it is not required, as in @750.
  if (priority_ != UILayoutPriorityRequired) out += " @" + ScreenDump::formatNumber(priority_);
  return out;
}
