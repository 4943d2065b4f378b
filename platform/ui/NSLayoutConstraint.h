#pragma once
// Constraints: the subset the app uses. Each says item1.attribute1 =
// multiplier x item2.attribute2 + constant; only equalities are solved. A view
// holds the constraints added to it and solves them for itself and its
// direct subviews at each layout pass, one axis at a time; views that
// translate their autoresizing mask keep their frames, and intrinsic sizes
// (labels, buttons, image views) settle what the constraints leave open.
// Constraints that contradict each other or leave a frame open are a fault
// (UIFaults.h) naming the views; the frames then stay as they were.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/Geometry.h"

class UIView;

enum class NSLayoutAttribute {
  NotAnAttribute = 0,
  Left = 1,
  Right,
  Top,
  Bottom,
  Leading,
  Trailing,
  Width,
  Height,
  CenterX,
  CenterY,
  LastBaseline,
  FirstBaseline,
};
enum class NSLayoutRelation { LessThanOrEqual = -1, Equal = 0, GreaterThanOrEqual = 1 };

enum NSLayoutFormatOptions : std::uint32_t {
  NSLayoutFormatAlignAllLeft = 1u << 1,
  NSLayoutFormatAlignAllRight = 1u << 2,
  NSLayoutFormatAlignAllTop = 1u << 3,
  NSLayoutFormatAlignAllBottom = 1u << 4,
  NSLayoutFormatAlignAllLeading = 1u << 5,
  NSLayoutFormatAlignAllTrailing = 1u << 6,
  NSLayoutFormatAlignAllCenterX = 1u << 9,
  NSLayoutFormatAlignAllCenterY = 1u << 10,
};

using UILayoutPriority = float;
constexpr UILayoutPriority UILayoutPriorityRequired = 1000;
constexpr UILayoutPriority UILayoutPriorityDefaultHigh = 750;
constexpr UILayoutPriority UILayoutPriorityDefaultLow = 250;

class NSLayoutConstraint : public std::enable_shared_from_this<NSLayoutConstraint> {
 public:
  using Views = std::map<std::string, std::shared_ptr<UIView>>;
  using Metrics = std::map<std::string, CGFloat>;

  // `view2` may be null with NotAnAttribute (a fixed width or height).
  static std::shared_ptr<NSLayoutConstraint> constraintWithItem_attribute_relatedBy_toItem_attribute_multiplier_constant(
      const std::shared_ptr<UIView>& view1, NSLayoutAttribute attribute1, NSLayoutRelation relation,
      const std::shared_ptr<UIView>& view2, NSLayoutAttribute attribute2, CGFloat multiplier, CGFloat constant);
  // The visual format: "H:" or "V:", "|" for the superview's edges, "-N-" or
  // "-name-" for a gap (a bare "-" is 8 between views, 20 to an edge), views
  // side by side without a gap, "[v]", "[v(N)]", "[v(==w)]" for a size equal
  // to another view's, "@P" after a value for its priority. A format that
  // cannot be read (or asks for an inequality) answers nothing with `error` set.
  static std::vector<std::shared_ptr<NSLayoutConstraint>> constraintsWithVisualFormat_options_metrics_views(
      const std::string& format, std::uint32_t options, const Metrics& metrics, const Views& views,
      NSError* error = nullptr);
  // Installs each on the nearest common ancestor of its views.
  static void activateConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints);
  static void deactivateConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints);

  NSLayoutConstraint(const std::shared_ptr<UIView>& view1, NSLayoutAttribute attribute1, NSLayoutRelation relation,
                     const std::shared_ptr<UIView>& view2, NSLayoutAttribute attribute2, CGFloat multiplier,
                     CGFloat constant);

  std::shared_ptr<UIView> firstItem() const { return first_.lock(); }
  NSLayoutAttribute firstAttribute() const { return firstAttribute_; }
  NSLayoutRelation relation() const { return relation_; }
  std::shared_ptr<UIView> secondItem() const { return second_.lock(); }
  NSLayoutAttribute secondAttribute() const { return secondAttribute_; }
  CGFloat multiplier() const { return multiplier_; }
  CGFloat constant() const { return constant_; }
  // Lays the holding view out again.
  void setConstant(CGFloat constant);
  UILayoutPriority priority() const { return priority_; }
  void setPriority(UILayoutPriority priority);
  bool isActive() const { return !holder_.expired(); }
  void setActive(bool active);
  const std::string& identifier() const { return identifier_; }
  void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }

  // The names the views had in a visual format (for messages).
  void setItemNames(std::string first, std::string second);
  const std::string& firstName() const { return firstName_; }
  const std::string& secondName() const { return secondName_; }
  std::string description() const;

  // The view that holds the constraint (set by UIView::addConstraint).
  std::shared_ptr<UIView> holder() const { return holder_.lock(); }
  void setHolder(const std::weak_ptr<UIView>& view) { holder_ = view; }

 private:
  std::weak_ptr<UIView> first_;
  NSLayoutAttribute firstAttribute_;
  NSLayoutRelation relation_;
  std::weak_ptr<UIView> second_;
  NSLayoutAttribute secondAttribute_;
  CGFloat multiplier_;
  CGFloat constant_;
  UILayoutPriority priority_ = UILayoutPriorityRequired;
  std::string identifier_;
  std::string firstName_;
  std::string secondName_;
  std::weak_ptr<UIView> holder_;
};
