/*
 * Parses a visual format string into equal-relation layout constraints, using a recursive descent
 * Parser that walks the text through a single index. Helpers consume text and return nullopt or
 * false on error; fail keeps only the first message, and run then returns no constraints at all.
 * parseAll reads an optional orientation prefix, an optional leading edge, a chain of bracketed
 * views joined by gaps, and an optional trailing edge. align then adds the alignments set in the
 * options between neighbouring views.
 */
#include "platform/ui/VisualFormat.h"

#include <cctype>
#include <cstdlib>
#include <optional>

#include "platform/ui/UIView.h"

namespace {

constexpr CGFloat kSiblingGap = 8;
constexpr CGFloat kEdgeGap = 20;

struct Amount {
  CGFloat value = 0;
  UILayoutPriority priority = UILayoutPriorityRequired;
  // When set, value is ignored and the size is tied to the named view's size.
  std::string view;  // a size equal to this view's
};

struct Gap {
  bool standard = false;  // a bare "-"
  Amount amount;
};

class Parser {
 public:
  Parser(const std::string& format, std::uint32_t options, const NSLayoutConstraint::Metrics& metrics,
         const NSLayoutConstraint::Views& views)
      : s_(format), options_(options), metrics_(metrics), views_(views) {}

  std::vector<std::shared_ptr<NSLayoutConstraint>> run(std::string& error) {
    parseAll();
    if (!error_.empty()) {
      error = "visual format \"" + s_ + "\": " + error_;
      return {};
    }
    return std::move(out_);
  }

 private:
  bool fail(const std::string& why) {
    // Only the first failure is kept, together with the index where it was noticed; returning
    // false lets callers write return fail(...).
    if (error_.empty()) error_ = why + " at position " + std::to_string(i_);
    return false;
  }
  bool atEnd() const { return i_ >= s_.size(); }
  // Returning NUL at the end lets every accept and character test fail without a separate bounds
  // check.
  char peek() const { return atEnd() ? '\0' : s_[i_]; }
  bool accept(char c) {
    if (peek() != c) return false;
    ++i_;
    return true;
  }

  std::string name() {
    const std::size_t start = i_;
    while (!atEnd() && (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '_')) ++i_;
    return s_.substr(start, i_ - start);
  }

  std::optional<CGFloat> scalar() {
    // Text that starts with a digit or a dot is read with strtod, so "12.5" advances past all four
    // characters.
    if (std::isdigit(static_cast<unsigned char>(peek())) || peek() == '.') {
      char* end = nullptr;
      const double v = std::strtod(s_.c_str() + i_, &end);
      i_ = static_cast<std::size_t>(end - s_.c_str());
      return v;
    }
    const std::size_t start = i_;
    const std::string n = name();
    if (n.empty()) return fail("expected a number or a metric"), std::nullopt;
    auto it = metrics_.find(n);
    if (it == metrics_.end()) {
      // An unknown name rewinds and returns nullopt without an error, so amount can retry the same
      // name as a view; an empty name is the only hard error here.
      i_ = start;
      return std::nullopt;
    }
    return it->second;
  }

  // [==] (number | metric | view) [@priority]
  std::optional<Amount> amount(bool viewsAllowed) {
    if (peek() == '<' || peek() == '>') return fail("only equalities are supported"), std::nullopt;
    // A single "=" must be followed by another, so "==50@750" yields value 50 at priority 750.
    if (accept('=') && !accept('=')) return fail("expected \"==\""), std::nullopt;
    Amount a;
    if (auto v = scalar()) {
      a.value = *v;
    } else {
      if (!error_.empty()) return std::nullopt;
      const std::string n = name();
      if (!viewsAllowed || !views_.count(n)) return fail("unknown metric or view \"" + n + "\""), std::nullopt;
      a.view = n;
    }
    if (accept('@')) {
      auto p = scalar();
      if (!p) return fail("expected a priority"), std::nullopt;
      a.priority = static_cast<UILayoutPriority>(*p);
    }
    return a;
  }

  // After a view or an edge: "-", "-N-", "-(N)-" or nothing (adjacent).
  std::optional<Gap> connection() {
    Gap g;
    // No dash means the views are adjacent: a default Gap with standard false and a zero constant.
    if (!accept('-')) return g;
    if (peek() == '[' || peek() == '|') {
      // The dash is consumed, but the bracket or bar is left for the caller to read.
      g.standard = true;
      return g;
    }
    const bool grouped = accept('(');
    // Gaps accept only numbers and metrics, not views.
    auto a = amount(false);
    if (!a) return std::nullopt;
    if (grouped && !accept(')')) return fail("expected \")\""), std::nullopt;
    if (!accept('-')) return fail("expected \"-\" after a gap"), std::nullopt;
    g.amount = *a;
    return g;
  }

  void add(const std::shared_ptr<UIView>& v1, const std::string& n1, NSLayoutAttribute a1,
           const std::shared_ptr<UIView>& v2, const std::string& n2, NSLayoutAttribute a2, CGFloat constant,
           UILayoutPriority priority) {
    auto c = NSLayoutConstraint::constraintWithItem_attribute_relatedBy_toItem_attribute_multiplier_constant(
        v1, a1, NSLayoutRelation::Equal, v2, a2, 1, constant);
    c->setPriority(priority);
    c->setItemNames(n1, n2);
    out_.push_back(c);
  }

  NSLayoutAttribute lead() const { return vertical_ ? NSLayoutAttribute::Top : NSLayoutAttribute::Leading; }
  NSLayoutAttribute trail() const { return vertical_ ? NSLayoutAttribute::Bottom : NSLayoutAttribute::Trailing; }
  NSLayoutAttribute extent() const { return vertical_ ? NSLayoutAttribute::Height : NSLayoutAttribute::Width; }

  std::shared_ptr<UIView> superviewOf(const std::shared_ptr<UIView>& v) {
    auto s = v->superview();
    if (!s) fail("the view is not in a superview, so \"|\" has nothing to refer to");
    return s;
  }

  bool view(std::string& n) {
    if (!accept('[')) return fail("expected \"[\"");
    n = name();
    auto it = views_.find(n);
    if (n.empty() || it == views_.end()) return fail("unknown view \"" + n + "\"");
    const auto& v = it->second;
    if (accept('(')) {
      do {
        auto a = amount(true);
        if (!a) return false;
        // A constant size constrains the view's width or height with no second item; a named size
        // makes it equal to that view's extent.
        if (a->view.empty())
          add(v, n, extent(), nullptr, "", NSLayoutAttribute::NotAnAttribute, a->value, a->priority);
        else
          add(v, n, extent(), views_.at(a->view), a->view, extent(), 0, a->priority);
      } while (accept(','));
      if (!accept(')')) return fail("expected \")\"");
    }
    if (!accept(']')) return fail("expected \"]\"");
    return true;
  }

  void parseAll() {
    if (s_.rfind("V:", 0) == 0) {
      vertical_ = true;
      i_ = 2;
    } else if (s_.rfind("H:", 0) == 0) {
      i_ = 2;
    }
    const bool fromEdge = accept('|');
    std::optional<Gap> gap;
    if (fromEdge && !(gap = connection())) return;
    std::vector<std::string> order;
    std::string previous;
    while (error_.empty()) {
      std::string n;
      if (!view(n)) return;
      const auto& v = views_.at(n);
      // Standard gaps are 20 from an edge and 8 between siblings, so "H:|-[a]-[b]-|" gives
      // a.leading = superview.leading + 20, b.leading = a.trailing + 8 and superview.trailing =
      // b.trailing + 20.
      const CGFloat defaultGap = previous.empty() ? kEdgeGap : kSiblingGap;
      if (!previous.empty()) {
        // The gap used here is the one read after the previous view; even a standard gap takes its
        // priority, which defaults to required.
        add(v, n, lead(), views_.at(previous), previous, trail(), gap->standard ? defaultGap : gap->amount.value,
            gap->amount.priority);
      } else if (fromEdge) {
        auto sup = superviewOf(v);
        if (!sup) return;
        add(v, n, lead(), sup, "superview", lead(), gap->standard ? defaultGap : gap->amount.value,
            gap->amount.priority);
      }
      order.push_back(n);
      previous = n;
      gap = connection();
      if (!gap) return;
      // A bar after the gap ends the chain, and any text after it is caught below as unexpected.
      if (accept('|')) {
        auto sup = superviewOf(v);
        if (!sup) return;
        add(sup, "superview", trail(), v, n, trail(), gap->standard ? kEdgeGap : gap->amount.value,
            gap->amount.priority);
        break;
      }
      // A view at the very end ends the chain; otherwise the loop expects another bracketed view.
      if (atEnd()) break;
    }
    if (!error_.empty()) return;
    if (!atEnd()) {
      fail("unexpected \"" + s_.substr(i_) + "\"");
      return;
    }
    align(order);
  }

  void align(const std::vector<std::string>& order) {
    static const std::pair<std::uint32_t, NSLayoutAttribute> kinds[] = {
        {NSLayoutFormatAlignAllLeft, NSLayoutAttribute::Left},       {NSLayoutFormatAlignAllRight, NSLayoutAttribute::Right},
        {NSLayoutFormatAlignAllTop, NSLayoutAttribute::Top},         {NSLayoutFormatAlignAllBottom, NSLayoutAttribute::Bottom},
        {NSLayoutFormatAlignAllLeading, NSLayoutAttribute::Leading}, {NSLayoutFormatAlignAllTrailing, NSLayoutAttribute::Trailing},
        {NSLayoutFormatAlignAllCenterX, NSLayoutAttribute::CenterX}, {NSLayoutFormatAlignAllCenterY, NSLayoutAttribute::CenterY},
    };
    for (const auto& [bit, attribute] : kinds) {
      if (!(options_ & bit)) continue;
      // Each set alignment bit ties every view to the one before it, so three views with
      // AlignAllTop give two constraints.
      for (std::size_t k = 1; k < order.size(); ++k)
        add(views_.at(order[k]), order[k], attribute, views_.at(order[k - 1]), order[k - 1], attribute, 0,
            UILayoutPriorityRequired);
    }
  }

  // These are held by reference, so a Parser must not outlive the arguments it was built from, as
  // with the temporary that parse uses once.
  const std::string& s_;
  std::uint32_t options_;
  const NSLayoutConstraint::Metrics& metrics_;
  const NSLayoutConstraint::Views& views_;
  std::size_t i_ = 0;
  bool vertical_ = false;
  std::string error_;
  std::vector<std::shared_ptr<NSLayoutConstraint>> out_;
};

}  // namespace

namespace VisualFormat {

std::vector<std::shared_ptr<NSLayoutConstraint>> parse(const std::string& format, std::uint32_t options,
                                                       const NSLayoutConstraint::Metrics& metrics,
                                                       const NSLayoutConstraint::Views& views, std::string& error) {
  return Parser(format, options, metrics, views).run(error);
}

}  // namespace VisualFormat
