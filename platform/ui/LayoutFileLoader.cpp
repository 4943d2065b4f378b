/*
 * Turns a parsed layout document into views in passes. build walks each object depth-first: it
 * makes the object through the registry, records its id, sets its frame and properties, and
 * attaches its subviews. It only queues outlets, actions and constraints in links_, because these
 * may name objects that appear later in the file. load then binds the owner's outlets and each
 * view's links in build order, and wakes the views only when nothing has failed. Only the first
 * failure is kept; any failure makes load answer no views, with an error in UINibErrorDomain.
 * ids_, links_, wakeOrder_ and error_ are never cleared here.
 */
#include "platform/ui/LayoutFileLoader.h"

#include "platform/ui/LayoutClassRegistry.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UICollectionViewCell.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UITableViewCell.h"
#include "platform/ui/UITableViewHeaderFooterView.h"
#include "platform/ui/UINib.h"
#include "platform/ui/UIView.h"

namespace {

const std::map<std::string, std::uint32_t>& eventNames() {
  static const std::map<std::string, std::uint32_t> names = {
      {"touchDown", UIControlEventTouchDown},
      {"touchDownRepeat", UIControlEventTouchDownRepeat},
      {"touchDragInside", UIControlEventTouchDragInside},
      {"touchDragOutside", UIControlEventTouchDragOutside},
      {"touchUpInside", UIControlEventTouchUpInside},
      {"touchUpOutside", UIControlEventTouchUpOutside},
      {"touchCancel", UIControlEventTouchCancel},
      {"valueChanged", UIControlEventValueChanged},
      {"editingDidBegin", UIControlEventEditingDidBegin},
      {"editingChanged", UIControlEventEditingChanged},
      {"editingDidEnd", UIControlEventEditingDidEnd},
      {"editingDidEndOnExit", UIControlEventEditingDidEndOnExit},
  };
  return names;
}

const std::map<std::string, NSLayoutAttribute>& attributeNames() {
  static const std::map<std::string, NSLayoutAttribute> names = {
      {"left", NSLayoutAttribute::Left},         {"right", NSLayoutAttribute::Right},
      {"top", NSLayoutAttribute::Top},           {"bottom", NSLayoutAttribute::Bottom},
      {"leading", NSLayoutAttribute::Leading},   {"trailing", NSLayoutAttribute::Trailing},
      {"width", NSLayoutAttribute::Width},       {"height", NSLayoutAttribute::Height},
      {"centerX", NSLayoutAttribute::CenterX},   {"centerY", NSLayoutAttribute::CenterY},
  };
  return names;
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

LayoutFileLoader::LayoutFileLoader(std::string fileName, std::shared_ptr<UIResponder> owner)
    : fileName_(std::move(fileName)), owner_(std::move(owner)) {}

bool LayoutFileLoader::fail(const std::string& message) {
  // Keeps only the first message, prefixed with the file name, e.g. `layout file Cell: unknown
  // class "X" at objects[0]`.
  if (error_.empty()) error_ = "layout file " + fileName_ + ": " + message;
  return false;
}

std::shared_ptr<UIResponder> LayoutFileLoader::object(const std::string& id) const {
  // "owner" is reserved for the owner, which may be null; build rejects it as an id.
  if (id == "owner") return owner_;
  auto it = ids_.find(id);
  return it == ids_.end() ? nullptr : std::static_pointer_cast<UIResponder>(it->second);
}

void LayoutFileLoader::addContent(UIView& parent, const std::shared_ptr<UIView>& child) {
  // Cells and header views take their children in their contentView, as subviews of cells normally
  // live there.
  if (auto* cell = dynamic_cast<UITableViewCell*>(&parent))
    cell->contentView()->addSubview(child);
  else if (auto* item = dynamic_cast<UICollectionViewCell*>(&parent))
    item->contentView()->addSubview(child);
  else if (auto* header = dynamic_cast<UITableViewHeaderFooterView*>(&parent))
    header->contentView()->addSubview(child);
  else
    parent.addSubview(child);
}

std::optional<std::vector<std::shared_ptr<UIView>>> LayoutFileLoader::load(const Value& document, NSError& error) {
  std::vector<std::shared_ptr<UIView>> top;
  const Value* objects = document.is_object() ? findKey(document, "objects") : nullptr;
  if (!objects || !objects->is_array() || objects->empty()) {
    fail("the document needs a non-empty \"objects\" list");
  } else {
    // Stops at the first error. A build that fails answers null and is left out.
    for (std::size_t i = 0; i < objects->size() && error_.empty(); ++i) {
      auto view = build((*objects)[i], "objects[" + std::to_string(i) + "]");
      if (view) top.push_back(view);
    }
  }
  // ownerOutlets is read only when there is an owner; without one it is ignored. Outlets are
  // looked up under the owner's registered class.
  if (error_.empty() && owner_) {
    if (const Value* ownerOutlets = findKey(document, "ownerOutlets")) {
      if (!ownerOutlets->is_object())
        fail("\"ownerOutlets\" must map outlet names to object ids");
      else
        bindOutlets(*owner_, LayoutClassRegistry::classNameOf(*owner_), *ownerOutlets);
    }
  }
  // links_ is in build order, which puts children before parents. For each view, outlets are bound
  // first, then actions, then constraints.
  for (const auto& links : links_) {
    if (!error_.empty()) break;
    if (links.outlets) bindOutlets(*links.view, links.className, *links.outlets);
    if (error_.empty() && links.actions) bindActions(links);
    if (error_.empty() && links.constraints) bindConstraints(links);
  }
  // On failure no views are returned and awakeFromNib never runs.
  if (!error_.empty()) {
    error = NSError{UINibErrorDomain, 1, error_};
    return std::nullopt;
  }
  for (const auto& view : wakeOrder_) view->awakeFromNib();
  return top;
}

std::shared_ptr<UIView> LayoutFileLoader::build(const Value& node, const std::string& where) {
  // The comma operator records the failure, then yields nullptr.
  if (!node.is_object()) return fail(where + " is not an object"), nullptr;
  const Value* cls = findKey(node, "class");
  if (!cls || !cls->is_string()) return fail(where + " has no \"class\""), nullptr;
  const std::string className = cls->get<std::string>();
  const auto* info = LayoutClassRegistry::find(className);
  if (!info) return fail("unknown class " + quoted(className) + " at " + where), nullptr;
  if (!info->make) return fail("class " + quoted(className) + " cannot be made from a layout file"), nullptr;
  auto view = info->make();
  if (!view) return fail("class " + quoted(className) + " made nothing"), nullptr;

  // These pointers point into the document, which stays alive through load, where they are used.
  Links links{view, className, nullptr, nullptr, nullptr};
  if (const Value* id = findKey(node, "id")) {
    if (!id->is_string() || id->get<std::string>().empty() || id->get<std::string>() == "owner")
      return fail(where + " has an invalid \"id\""), nullptr;
    // A duplicate id fails, and the first view keeps the id.
    if (!ids_.emplace(id->get<std::string>(), view).second)
      return fail("the id " + quoted(id->get<std::string>()) + " is used twice"), nullptr;
  }
  if (const Value* frame = findKey(node, "frame")) {
    auto rect = LayoutValues::rect(*frame);
    if (!rect) return fail(where + ": \"frame\" must be [x, y, width, height]"), nullptr;
    view->setFrame(*rect);
  }
  if (const Value* properties = findKey(node, "properties")) {
    if (!properties->is_object()) return fail(where + ": \"properties\" must be an object"), nullptr;
    // Properties are set before subviews are added.
    if (!applyProperties(*view, className, *properties)) return nullptr;
  }
  if (const Value* subviews = findKey(node, "subviews")) {
    if (!subviews->is_array()) return fail(where + ": \"subviews\" must be a list"), nullptr;
    for (std::size_t i = 0; i < subviews->size(); ++i) {
      auto child = build((*subviews)[i], where + ".subviews[" + std::to_string(i) + "]");
      if (!child) return nullptr;
      addContent(*view, child);
    }
  }
  // Only recorded here, so ids defined later in the file still resolve when binding.
  links.outlets = findKey(node, "outlets");
  links.actions = findKey(node, "actions");
  links.constraints = findKey(node, "constraints");
  if (links.outlets && !links.outlets->is_object())
    return fail(where + ": \"outlets\" must map outlet names to object ids"), nullptr;
  if (links.actions && !links.actions->is_array()) return fail(where + ": \"actions\" must be a list"), nullptr;
  if (links.constraints && !links.constraints->is_array())
    return fail(where + ": \"constraints\" must be a list"), nullptr;
  links_.push_back(links);
  // Children wake before their parents, so a parent's awakeFromNib sees them ready.
  wakeOrder_.push_back(view);
  return view;
}

bool LayoutFileLoader::applyProperties(UIView& view, const std::string& className, const Value& properties) {
  for (auto it = properties.begin(); it != properties.end(); ++it) {
    const auto* setter = LayoutClassRegistry::findProperty(className, it.key());
    if (!setter) return fail("class " + quoted(className) + " has no property " + quoted(it.key()));
    if (!(*setter)(view, it.value()))
      return fail("property " + quoted(it.key()) + " of " + quoted(className) + " cannot take " + it.value().dump());
  }
  return true;
}

bool LayoutFileLoader::bindOutlets(UIResponder& from, const std::string& className, const Value& outlets) {
  for (auto it = outlets.begin(); it != outlets.end(); ++it) {
    // The value is an object id resolved through object(), so "owner" can be used as the target
    // too.
    if (!it.value().is_string()) return fail("outlet " + quoted(it.key()) + " must name an object id");
    const std::string id = it.value().get<std::string>();
    auto target = object(id);
    if (!target) return fail("outlet " + quoted(it.key()) + " names the unknown object " + quoted(id));
    const auto* setter = LayoutClassRegistry::findOutlet(className, it.key());
    if (!setter) return fail("class " + quoted(className) + " has no outlet " + quoted(it.key()));
    // The setter answers NO when the target is not of the kind the outlet holds.
    if (!(*setter)(from, target))
      return fail("outlet " + quoted(it.key()) + " of " + quoted(className) + " cannot hold " +
                  quoted(LayoutClassRegistry::classNameOf(*target)));
  }
  return true;
}

bool LayoutFileLoader::bindActions(const Links& links) {
  // Only controls can send actions; listing actions on any other view fails.
  auto control = std::dynamic_pointer_cast<UIControl>(links.view);
  if (!control) return fail("class " + quoted(links.className) + " is not a control and cannot send actions");
  for (const auto& entry : *links.actions) {
    const Value* event = entry.is_object() ? findKey(entry, "event") : nullptr;
    const Value* target = entry.is_object() ? findKey(entry, "target") : nullptr;
    const Value* selector = entry.is_object() ? findKey(entry, "selector") : nullptr;
    if (!event || !event->is_string() || !target || !target->is_string() || !selector || !selector->is_string())
      return fail("an action of " + quoted(links.className) + " needs \"event\", \"target\" and \"selector\"");
    auto ev = eventNames().find(event->get<std::string>());
    if (ev == eventNames().end()) return fail("unknown control event " + quoted(event->get<std::string>()));
    const std::string targetId = target->get<std::string>();
    // Actions aimed at "owner" are skipped when loading without an owner, so the same file also
    // loads on its own.
    if (targetId == "owner" && !owner_) continue;
    auto receiver = object(targetId);
    if (!receiver) return fail("an action names the unknown target " + quoted(targetId));
    const std::string receiverClass = LayoutClassRegistry::classNameOf(*receiver);
    const std::string name = selector->get<std::string>();
    const auto* action = LayoutClassRegistry::findAction(receiverClass, name);
    if (!action) return fail("class " + quoted(receiverClass) + " has no action " + quoted(name));
    // The action holds the receiver weakly and does nothing once the receiver is gone.
    std::weak_ptr<UIResponder> weak = receiver;
    control->addTarget_action_forControlEvents(receiver, name, ev->second, [weak, fn = *action](UIControl& sender) {
      if (auto r = weak.lock()) fn(*r, sender);
    });
  }
  return true;
}

bool LayoutFileLoader::bindConstraints(const Links& links) {
  // Format texts name views by their file ids. "self" and "owner" are not among these names.
  std::map<std::string, std::shared_ptr<UIView>> views = ids_;
  for (const auto& entry : *links.constraints) {
    if (entry.is_string()) {
      NSError problem;
      auto made = NSLayoutConstraint::constraintsWithVisualFormat_options_metrics_views(entry.get<std::string>(), 0, {},
                                                                                         views, &problem);
      // Failure is detected by a non-empty description on the error.
      if (!problem.localizedDescription.empty()) return fail(problem.localizedDescription);
      links.view->addConstraints(made);
      continue;
    }
    if (!entry.is_object()) return fail("a constraint must be a format text or an object");
    // A required item that is missing fails. An optional one that is missing or null yields an
    // empty pointer, as for a constant-width constraint. "self" means the view that lists the
    // constraint; any other name must be a view id.
    auto item = [&](const char* key, bool required) -> std::optional<std::shared_ptr<UIView>> {
      const Value* v = findKey(entry, key);
      if (!v || v->is_null()) {
        if (required) return std::nullopt;
        return std::shared_ptr<UIView>{};
      }
      if (!v->is_string()) return std::nullopt;
      if (v->get<std::string>() == "self") return links.view;
      auto it = ids_.find(v->get<std::string>());
      if (it == ids_.end()) return std::nullopt;
      return it->second;
    };
    // A missing key gives NotAnAttribute, which the check below allows only for toAttribute. A
    // name that is not recognised is expected to give nullopt.
    auto attribute = [&](const char* key) -> std::optional<NSLayoutAttribute> {
      const Value* v = findKey(entry, key);
      if (!v) return NSLayoutAttribute::NotAnAttribute;
      return LayoutValues::option(*v, attributeNames());
    };
    const auto first = item("item", true), second = item("toItem", false);
    const auto a1 = attribute("attribute"), a2 = attribute("toAttribute");
    if (!first || !second || !a1 || !a2 || *a1 == NSLayoutAttribute::NotAnAttribute)
      return fail("a constraint of " + quoted(links.className) + " names an unknown item or attribute");
    const Value* relation = findKey(entry, "relatedBy");
    // relatedBy may be left out; if given, it must be "equal".
    if (relation && !(relation->is_string() && relation->get<std::string>() == "equal"))
      return fail("only \"equal\" constraints are supported");
    const Value* multiplier = findKey(entry, "multiplier");
    const Value* constant = findKey(entry, "constant");
    const Value* priority = findKey(entry, "priority");
    // Defaults are multiplier 1 and constant 0, and unreadable numbers take the same defaults
    // instead of failing. Example: {"item":"self","attribute":"width","constant":44} makes the
    // view 44 wide.
    auto c = NSLayoutConstraint::constraintWithItem_attribute_relatedBy_toItem_attribute_multiplier_constant(
        *first, *a1, NSLayoutRelation::Equal, *second, *a2,
        multiplier ? LayoutValues::number(*multiplier).value_or(1) : 1,
        constant ? LayoutValues::number(*constant).value_or(0) : 0);
    // An unreadable priority becomes 1000.
    if (priority) c->setPriority(static_cast<float>(LayoutValues::number(*priority).value_or(1000)));
    links.view->addConstraint(c);
  }
  return true;
}
