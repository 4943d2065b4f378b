/*
 * Solves equality constraints for a view's direct subviews that don't translate their autoresizing
 * masks. Each such subview gives two unknowns per axis, its origin and its size. Each constraint
 * becomes a linear equation, and each intrinsic size adds a low-priority equation. Equations enter
 * a row-reduced system highest priority first; redundant ones are absorbed, and required ones that
 * conflict are reported and dropped. Unknowns left undetermined are reported as ambiguous and
 * pinned to their current frame values, and then the solved frames are written back.
 */
#include "platform/ui/ConstraintSolver.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIFaults.h"
#include "platform/ui/UIView.h"

namespace {

constexpr double kEpsilon = 1e-9;
constexpr double kTolerance = 1e-6;

enum class Axis { Horizontal, Vertical };

std::optional<Axis> axisOf(NSLayoutAttribute a) {
  switch (a) {
    case NSLayoutAttribute::Left:
    case NSLayoutAttribute::Right:
    case NSLayoutAttribute::Leading:
    case NSLayoutAttribute::Trailing:
    case NSLayoutAttribute::Width:
    case NSLayoutAttribute::CenterX:
      return Axis::Horizontal;
    case NSLayoutAttribute::Top:
    case NSLayoutAttribute::Bottom:
    case NSLayoutAttribute::Height:
    case NSLayoutAttribute::CenterY:
    case NSLayoutAttribute::LastBaseline:
    case NSLayoutAttribute::FirstBaseline:
      return Axis::Vertical;
    case NSLayoutAttribute::NotAnAttribute:
      break;
  }
  return std::nullopt;
}

// An attribute as (edge weight, size weight): value = edge + weight * size.
std::pair<double, double> weights(NSLayoutAttribute a) {
  switch (a) {
    case NSLayoutAttribute::Width:
    case NSLayoutAttribute::Height:
      return {0, 1};
    case NSLayoutAttribute::Right:
    case NSLayoutAttribute::Trailing:
    case NSLayoutAttribute::Bottom:
    case NSLayoutAttribute::LastBaseline:
      return {1, 1};
    case NSLayoutAttribute::CenterX:
    case NSLayoutAttribute::CenterY:
      return {1, 0.5};
    default:
      return {1, 0};
  }
}

// One row a·x = b over every unknown. Column 2k is the origin of view k along the axis being
// solved, and column 2k+1 is its size.
struct Equation {
  std::vector<double> a;
  double b = 0;
  float priority = UILayoutPriorityRequired;
  bool intrinsic = false;
  // Described only when it has to be dropped.
  const NSLayoutConstraint* constraint = nullptr;
};

// Reduced row echelon form, built one equation at a time.
class System {
 public:
  explicit System(std::size_t unknowns) : n_(unknowns) {}
  enum class Result { Added, Redundant, Conflict };

  // First eliminates every existing pivot from the new row. If nothing above 1e-9 is left, the
  // equation is either implied by earlier rows (its residual b is near zero) or contradicts them.
  // Otherwise the largest remaining coefficient becomes the pivot, the row is normalised, and that
  // column is cleared from every older row so the form stays reduced.
  Result add(std::vector<double> a, double b) {
    for (const auto& r : rows_) {
      const double f = a[r.pivot];
      if (f == 0) continue;
      for (std::size_t j = 0; j < n_; ++j) a[j] -= f * r.a[j];
      b -= f * r.b;
    }
    std::size_t p = 0;
    for (std::size_t j = 1; j < n_; ++j)
      if (std::fabs(a[j]) > std::fabs(a[p])) p = j;
    if (n_ == 0 || std::fabs(a[p]) < kEpsilon)
      return std::fabs(b) < kTolerance * (1 + std::fabs(b)) ? Result::Redundant : Result::Conflict;
    const double d = a[p];
    for (auto& x : a) x /= d;
    b /= d;
    // Set exactly to 1 to remove any rounding the division left.
    a[p] = 1;
    for (auto& r : rows_) {
      const double f = r.a[p];
      if (f == 0) continue;
      for (std::size_t j = 0; j < n_; ++j) r.a[j] -= f * a[j];
      r.b -= f * b;
    }
    rows_.push_back({std::move(a), b, p});
    return Result::Added;
  }

  // Unknowns no row fixes by itself.
  std::vector<std::size_t> open() const {
    std::vector<bool> fixed(n_, false);
    for (const auto& r : rows_) {
      bool alone = true;
      for (std::size_t j = 0; j < n_ && alone; ++j)
        if (j != r.pivot && std::fabs(r.a[j]) > kEpsilon) alone = false;
      if (alone) fixed[r.pivot] = true;
    }
    std::vector<std::size_t> out;
    for (std::size_t j = 0; j < n_; ++j)
      if (!fixed[j]) out.push_back(j);
    return out;
  }

  bool isPivot(std::size_t j) const {
    return std::any_of(rows_.begin(), rows_.end(), [j](const Row& r) { return r.pivot == j; });
  }

  // Non-pivot columns read as 0, and each pivot takes its row's b while ignoring any coupled
  // terms.
  std::vector<double> values() const {
    std::vector<double> v(n_, 0);
    for (const auto& r : rows_) v[r.pivot] = r.b;
    return v;
  }

 private:
  struct Row {
    std::vector<double> a;
    double b;
    std::size_t pivot;
  };
  std::size_t n_;
  std::vector<Row> rows_;
};

class Solver {
 public:
  explicit Solver(UIView& container) : container_(container) {}

  void run() {
    collect();
    if (constraints_.empty()) return;
    for (const auto* c : constraints_) {
      nameViews(*c);
      for (const auto& v : {c->firstItem(), c->secondItem()}) {
        // Only direct subviews that opted out of autoresizing translation become unknowns,
        // numbered in the order they are first seen. The container and any other views enter
        // equations as constants.
        if (!v || v.get() == &container_ || v->superview().get() != &container_) continue;
        if (!v->translatesAutoresizingMaskIntoConstraints() && !index_.count(v.get())) {
          index_[v.get()] = unknowns_.size();
          unknowns_.push_back(v);
        }
      }
    }
    if (unknowns_.empty()) return;
    std::vector<CGRect> frames;
    for (const auto& v : unknowns_) frames.push_back(v->frame());
    for (const Axis axis : {Axis::Horizontal, Axis::Vertical}) solveAxis(axis, frames);
    // Both axes were solved on the same copies of the frames, and a view's frame is set only if it
    // changed.
    for (std::size_t k = 0; k < unknowns_.size(); ++k)
      if (unknowns_[k]->frame() != frames[k]) unknowns_[k]->setFrame(frames[k]);
  }

 private:
  void collect() {
    // Takes the container's constraints plus each child's own constraints that involve only that
    // child, such as a fixed width.
    for (const auto& c : container_.constraints()) constraints_.push_back(c.get());
    for (const auto& child : container_.subviews())
      for (const auto& c : child->constraints()) {
        auto first = c->firstItem(), second = c->secondItem();
        if (first == child && (!second || second == child)) constraints_.push_back(c.get());
      }
  }

  void nameViews(const NSLayoutConstraint& c) {
    if (auto v = c.firstItem(); v && !c.firstName().empty()) names_.emplace(v.get(), c.firstName());
    if (auto v = c.secondItem(); v && !c.secondName().empty()) names_.emplace(v.get(), c.secondName());
  }

  std::string nameOf(const UIView& v) const {
    auto it = names_.find(&v);
    return it != names_.end() ? it->second : v.dumpKind();
  }

  // Adds the attribute's value times `sign` to the equation.
  bool term(const std::shared_ptr<UIView>& v, NSLayoutAttribute a, Axis axis, double sign, Equation& eq,
            const std::vector<CGRect>&) {
    if (!v || a == NSLayoutAttribute::NotAnAttribute) return true;
    const auto [edge, size] = weights(a);
    if (v.get() == &container_) {
      const CGSize s = container_.bounds().size;
      // The container adds only its size times the size weight, because its children's frames are
      // in its coordinates, where its own edge is 0. For example, Trailing of a container 320 wide
      // adds 320.
      eq.b -= sign * size * (axis == Axis::Horizontal ? s.width : s.height);
      return true;
    }
    // A view outside this container makes the whole constraint unusable.
    if (v->superview().get() != &container_) return false;
    auto it = index_.find(v.get());
    if (it == index_.end()) {
      // A view that is not an unknown enters with its current frame, as a constant.
      const CGRect f = v->frame();
      const double lo = axis == Axis::Horizontal ? CGRectGetMinX(f) : CGRectGetMinY(f);
      const double len = axis == Axis::Horizontal ? f.size.width : f.size.height;
      eq.b -= sign * (edge * lo + size * len);
      return true;
    }
    eq.a[2 * it->second] += sign * edge;
    eq.a[2 * it->second + 1] += sign * size;
    return true;
  }

  void solveAxis(Axis axis, std::vector<CGRect>& frames) {
    const std::size_t n = unknowns_.size() * 2;
    std::vector<Equation> equations;
    for (const auto* c : constraints_) {
      const auto a1 = axisOf(c->firstAttribute());
      // Constraints whose first attribute belongs to the other axis are left for that axis's pass.
      if (!a1 || *a1 != axis) continue;
      if (c->secondAttribute() != NSLayoutAttribute::NotAnAttribute && axisOf(c->secondAttribute()) != axis) {
        UIFaults::report(UIFaults::Constraints, "unsupported constraint across axes: " + c->description());
        continue;
      }
      if (c->relation() != NSLayoutRelation::Equal) {
        UIFaults::report(UIFaults::Constraints, "only equalities are supported: " + c->description());
        continue;
      }
      // The equation is first − multiplier·second = constant, so the first item gets sign 1 and
      // the second gets −multiplier.
      Equation eq{std::vector<double>(n, 0), c->constant(), c->priority(), false, c};
      if (!term(c->firstItem(), c->firstAttribute(), axis, 1, eq, frames) ||
          !term(c->secondItem(), c->secondAttribute(), axis, -c->multiplier(), eq, frames)) {
        UIFaults::report(UIFaults::Constraints,
                         "constraint relates views that are not this view and its direct subviews: " +
                             c->description());
        continue;
      }
      equations.push_back(std::move(eq));
    }
    for (std::size_t k = 0; k < unknowns_.size(); ++k) {
      const CGSize intrinsic = unknowns_[k]->intrinsicContentSize();
      const double value = axis == Axis::Horizontal ? intrinsic.width : intrinsic.height;
      // A negative value, meaning no intrinsic size on this axis, adds no equation.
      if (value < 0) continue;
      Equation eq{std::vector<double>(n, 0), value, UILayoutPriorityDefaultLow, true, nullptr};
      eq.a[2 * k + 1] = 1;
      equations.push_back(std::move(eq));
    }
    // Higher priority goes first. At equal priority, explicit constraints go before intrinsic
    // sizes, so an intrinsic size yields to a constraint of the same priority. The stable sort
    // keeps the original order otherwise.
    std::stable_sort(equations.begin(), equations.end(), [](const Equation& x, const Equation& y) {
      if (x.priority != y.priority) return x.priority > y.priority;
      return !x.intrinsic && y.intrinsic;
    });
    System system(n);
    for (const auto& eq : equations) {
      // Lower-priority equations that conflict are dropped without a report.
      if (system.add(eq.a, eq.b) == System::Result::Conflict && eq.priority >= UILayoutPriorityRequired)
        UIFaults::report(UIFaults::Constraints,
                         "unable to satisfy constraints in " + container_.dumpKind() + ": dropped " +
                             (eq.constraint ? eq.constraint->description() : std::string("an intrinsic size")));
    }
    const char* axisName = axis == Axis::Horizontal ? "horizontal" : "vertical";
    // j/2 is the view's index, and j%2 tells its size from its position.
    for (const std::size_t j : system.open()) {
      const auto& view = *unknowns_[j / 2];
      UIFaults::report(UIFaults::Constraints, std::string("ambiguous layout in ") + container_.dumpKind() + ": the " +
                                                  axisName + (j % 2 ? " size" : " position") + " of " +
                                                  nameOf(view) + " is not determined");
    }
    // What stays open keeps its current value: free unknowns first, which
    // settles the ones that depend on them.
    for (const bool pivots : {false, true}) {
      // Free columns are pinned first. Pinning them reduces the pivot rows that depend on them,
      // which can fix those pivots before the second pass looks again.
      for (const std::size_t j : system.open()) {
        if (system.isPivot(j) != pivots) continue;
        const CGRect& f = frames[j / 2];
        std::vector<double> a(n, 0);
        a[j] = 1;
        // For example, an open width on a view with frame (10, 20, 100x50) is pinned to 100.
        const double current = axis == Axis::Horizontal ? (j % 2 ? f.size.width : CGRectGetMinX(f))
                                                        : (j % 2 ? f.size.height : CGRectGetMinY(f));
        system.add(std::move(a), current);
      }
    }
    const auto values = system.values();
    for (std::size_t k = 0; k < unknowns_.size(); ++k) {
      CGRect& f = frames[k];
      if (axis == Axis::Horizontal) {
        // Only this axis's half of each frame is replaced, so the vertical pass keeps the
        // horizontal result.
        f.origin.x = values[2 * k];
        f.size.width = values[2 * k + 1];
      } else {
        f.origin.y = values[2 * k];
        f.size.height = values[2 * k + 1];
      }
    }
  }

  UIView& container_;
  std::vector<const NSLayoutConstraint*> constraints_;
  std::vector<std::shared_ptr<UIView>> unknowns_;
  std::map<const UIView*, std::size_t> index_;
  std::map<const UIView*, std::string> names_;
};

}  // namespace

namespace ConstraintSolver {

void solveIfNeeded(UIView& view) {
  // Runs only when the view or one of its direct subviews holds at least one constraint.
  if (view.constraints().empty()) {
    const auto& children = view.subviews();
    if (std::none_of(children.begin(), children.end(), [](const auto& c) { return !c->constraints().empty(); }))
      return;
  }
  Solver(view).run();
}

}  // namespace ConstraintSolver
