/*
 * A record of one entity inside a context, holding text attributes by name and relations as lists
 * of object ids that are resolved back to live objects through the context on each read. Every
 * change first passes canChange, which refuses once the record is deleted or its context is gone.
 * Each real change is marked and reported to the context with noteChanged. Import walks a
 * dictionary into attributes and, through importRelation, into newly inserted child records,
 * bounded by kMaxImportDepth.
 */
#include "platform/store/NSManagedObject.h"

#include <algorithm>

#include "platform/foundation/Log.h"
#include "platform/store/NSManagedObjectContext.h"
#include "platform/store/ObjectStoreError.h"

namespace {
// Server data nests records only a few levels deep; a model with a cycle must
// not let a hostile reply recurse without bound.
constexpr int kMaxImportDepth = 32;

// Keeps the first occurrence of each id in order; for example {5, 3, 5, 7} becomes {5, 3, 7}. The
// search is quadratic.
std::vector<std::int64_t> withoutDuplicates(std::vector<std::int64_t> ids) {
  std::vector<std::int64_t> unique;
  for (const std::int64_t id : ids) {
    if (std::find(unique.begin(), unique.end(), id) == unique.end()) {
      unique.push_back(id);
    }
  }
  return unique;
}
}  // namespace

NSManagedObject::NSManagedObject(std::weak_ptr<NSManagedObjectContext> context,
                                 std::shared_ptr<const NSManagedObjectModel> model, const NSEntityDescription* entity,
                                 std::int64_t id, bool inserted)
    : context_(std::move(context)), model_(std::move(model)), entity_(entity), id_(id), inserted_(inserted) {}

// Reports the id through objectReleased, but only while the context still exists.
NSManagedObject::~NSManagedObject() {
  if (const auto context = context_.lock()) context->objectReleased(id_);
}

// A record that is inserted or marked deleted counts as changed even with no attribute or relation
// edits.
bool NSManagedObject::hasChanges() const {
  return inserted_ || deleted_ || !changedAttributes_.empty() || !changedRelations_.empty();
}

bool NSManagedObject::canChange(std::string_view what) const {
  if (deleted_) {
    LOG_WARN("{} of a deleted {} ignored", what, entity_->name);
    return false;
  }
  if (context_.expired()) {
    LOG_WARN("{} of a {} whose store is closed ignored", what, entity_->name);
    return false;
  }
  return true;
}

std::optional<std::string> NSManagedObject::valueForKey(std::string_view attribute) const {
  const auto found = attributes_.find(attribute);
  if (found == attributes_.end()) {
    return std::nullopt;
  }
  return found->second;
}

bool NSManagedObject::setValue_forKey(std::optional<std::string> value, std::string_view attribute) {
  if (!entity_->hasAttribute(attribute)) {
    LOG_ERROR("{} has no attribute {}", entity_->name, attribute);
    return false;
  }
  if (!canChange(attribute)) {
    return false;
  }
  const auto found = attributes_.find(attribute);
  const bool present = found != attributes_.end();
  // Nothing changes when the new value equals the stored one or when both are absent; for example
  // "a" over "a", or nullopt over no entry, returns true here without marking anything.
  if (value ? present && found->second == *value : !present) {
    return true;
  }
  if (value) {
    attributes_.insert_or_assign(std::string(attribute), std::move(*value));
  } else {
    attributes_.erase(found);
  }
  changedAttributes_.emplace(attribute);
  if (auto context = context_.lock()) {
    context->noteChanged(*this);
  }
  return true;
}

// Finds the relation and checks that it has the wanted cardinality, logging and returning nullptr
// otherwise, so callers cannot treat a to-many relation as to-one or the reverse.
const NSRelationshipDescription* NSManagedObject::relationNamed(std::string_view relationship, bool toMany) const {
  const auto* relation = entity_->relationshipNamed(relationship);
  if (relation == nullptr) {
    LOG_ERROR("{} has no relation {}", entity_->name, relationship);
    return nullptr;
  }
  if (relation->toMany != toMany) {
    LOG_ERROR("{}.{} is a {} relation", entity_->name, relationship, relation->toMany ? "to-many" : "to-one");
    return nullptr;
  }
  return relation;
}

std::shared_ptr<NSManagedObject> NSManagedObject::relatedObject(std::string_view relationship) const {
  const auto* relation = relationNamed(relationship, false);
  const auto context = context_.lock();
  if (relation == nullptr || !context) {
    return nullptr;
  }
  const auto targets = relations_.find(relationship);
  if (targets == relations_.end()) {
    return nullptr;
  }
  // Returns the first stored id that still resolves to a live, undeleted object of the destination
  // entity; ids of deleted or released records are skipped, not removed.
  for (const std::int64_t id : targets->second) {
    auto object = context->objectWithID(id);
    if (object && !object->isDeleted() && object->entityName() == relation->destinationEntity) {
      return object;
    }
  }
  return nullptr;
}

std::vector<std::shared_ptr<NSManagedObject>> NSManagedObject::relatedObjects(std::string_view relationship) const {
  std::vector<std::shared_ptr<NSManagedObject>> objects;
  const auto* relation = relationNamed(relationship, true);
  const auto context = context_.lock();
  if (relation == nullptr || !context) {
    return objects;
  }
  const auto targets = relations_.find(relationship);
  if (targets == relations_.end()) {
    return objects;
  }
  // Stale ids are filtered out on every read while the stored list keeps them.
  for (const std::int64_t id : targets->second) {
    auto object = context->objectWithID(id);
    if (object && !object->isDeleted() && object->entityName() == relation->destinationEntity) {
      objects.push_back(std::move(object));
    }
  }
  return objects;
}

// A target must exist, be undeleted, be of the relation's destination entity and share this
// record's context.
bool NSManagedObject::acceptsTarget(const NSRelationshipDescription& relation,
                                    const std::shared_ptr<NSManagedObject>& object) const {
  if (!object || object->isDeleted()) {
    LOG_ERROR("{}.{}: a missing or deleted record cannot be linked", entity_->name, relation.name);
    return false;
  }
  if (object->entityName() != relation.destinationEntity) {
    LOG_ERROR("{}.{} takes {}, not {}", entity_->name, relation.name, relation.destinationEntity, object->entityName());
    return false;
  }
  if (object->context_.lock() != context_.lock()) {
    LOG_ERROR("{}.{}: the record belongs to another store", entity_->name, relation.name);
    return false;
  }
  return true;
}

// Deduplicates the list, then changes and reports it only when it differs; order counts, so {1, 2}
// replacing {2, 1} is a change.
void NSManagedObject::replaceTargets(const NSRelationshipDescription& relation, std::vector<std::int64_t> targets) {
  targets = withoutDuplicates(std::move(targets));
  auto& current = relations_[relation.name];
  if (current == targets) {
    return;
  }
  current = std::move(targets);
  changedRelations_.insert(relation.name);
  if (auto context = context_.lock()) {
    context->noteChanged(*this);
  }
}

bool NSManagedObject::setRelatedObject(std::string_view relationship, const std::shared_ptr<NSManagedObject>& object) {
  const auto* relation = relationNamed(relationship, false);
  if (relation == nullptr || !canChange(relationship)) {
    return false;
  }
  if (!object) {
    replaceTargets(*relation, {});
    return true;
  }
  if (!acceptsTarget(*relation, object)) {
    return false;
  }
  replaceTargets(*relation, {object->objectID()});
  return true;
}

bool NSManagedObject::setRelatedObjects(std::string_view relationship,
                                        const std::vector<std::shared_ptr<NSManagedObject>>& objects) {
  const auto* relation = relationNamed(relationship, true);
  if (relation == nullptr || !canChange(relationship)) {
    return false;
  }
  std::vector<std::int64_t> targets;
  // One unfit object rejects the whole list and leaves the relation as it was.
  for (const auto& object : objects) {
    if (!acceptsTarget(*relation, object)) {
      return false;
    }
    targets.push_back(object->objectID());
  }
  replaceTargets(*relation, std::move(targets));
  return true;
}

bool NSManagedObject::addRelatedObject(std::string_view relationship, const std::shared_ptr<NSManagedObject>& object) {
  const auto* relation = relationNamed(relationship, true);
  if (relation == nullptr || !canChange(relationship) || !acceptsTarget(*relation, object)) {
    return false;
  }
  const auto found = relations_.find(relationship);
  // Appends to a copy; replaceTargets drops the id again if it was already linked, so re-adding an
  // object changes nothing.
  auto targets = found == relations_.end() ? std::vector<std::int64_t>{} : found->second;
  targets.push_back(object->objectID());
  replaceTargets(*relation, std::move(targets));
  return true;
}

// Deletion goes through the context; with the context gone, nothing happens.
void NSManagedObject::deleteEntity() {
  if (auto context = context_.lock()) {
    context->deleteObject(shared_from_this());
  }
}

// Top-level import starts at depth 0; error is filled only for this record's own failures, never
// for nested ones.
bool NSManagedObject::importValuesForKeysWithObject(const Value& values, NSError* error) {
  return importValues(values, 0, error);
}

bool NSManagedObject::importValues(const Value& values, int depth, NSError* error) {
  if (!values.is_object()) {
    LOG_ERROR("import into {} needs a dictionary, not {}", entity_->name, values.type_name());
    if (error != nullptr) {
      *error = NSError{ObjectStoreErrorDomain, ObjectStoreImportError,
                       "import into " + entity_->name + " needs a dictionary"};
    }
    return false;
  }
  if (!canChange("import")) {
    if (error != nullptr) {
      *error = NSError{ObjectStoreErrorDomain, ObjectStoreNotSetUpError,
                       "the " + entity_->name + " record is deleted or its store closed"};
    }
    return false;
  }
  // Only the entity's attributes are read; extra keys are ignored, and an attribute missing from
  // the dictionary keeps its value.
  for (const auto& attribute : entity_->attributes) {
    const Value* value = findKey(values, attribute);
    if (value == nullptr) {
      continue;
    }
    // Null clears the attribute quietly, and an array or object clears it with a warning; other
    // scalars are stored as the text describe makes of them.
    if (value->is_null() || value->is_array() || value->is_object()) {
      if (!value->is_null()) {
        LOG_WARN("import into {}.{}: a {} is no text, left empty", entity_->name, attribute, value->type_name());
      }
      setValue_forKey(std::nullopt, attribute);
    } else if (value->is_string()) {
      setValue_forKey(value->get<std::string>(), attribute);
    } else {
      setValue_forKey(describe(*value), attribute);
    }
  }
  for (const auto& relation : entity_->relationships) {
    if (const Value* value = findKey(values, relation.name)) {
      importRelation(relation, *value, depth);
    }
  }
  // Returns true even when single attributes or relations were refused, since those failures only
  // log.
  return true;
}

void NSManagedObject::importRelation(const NSRelationshipDescription& relation, const Value& value, int depth) {
  const auto context = context_.lock();
  if (!context) {
    return;
  }
  // A null always fits and clears the relation; otherwise a to-many relation needs an array and a
  // to-one relation needs an object.
  const bool fits = value.is_null() || (relation.toMany ? value.is_array() : value.is_object());
  if (!fits) {
    LOG_WARN("import into {}.{}: {} ignored", entity_->name, relation.name, value.type_name());
    return;
  }
  // A record at depth 32 (the top is 0) keeps its attributes, but its non-null relations are
  // dropped; a null still clears at any depth.
  if (depth >= kMaxImportDepth && !value.is_null()) {
    LOG_WARN("import into {}.{}: nested too deeply, ignored", entity_->name, relation.name);
    return;
  }

  std::vector<std::shared_ptr<NSManagedObject>> created;
  const auto importOne = [&](const Value& item) {
    if (!item.is_object()) {
      LOG_WARN("import into {}.{}: a {} entry ignored", entity_->name, relation.name, item.type_name());
      return;
    }
    // Each entry becomes a new record in the context; one whose import fails is not linked.
    auto child = context->insertNewObjectForEntityForName(relation.destinationEntity);
    if (child && child->importValues(item, depth + 1, nullptr)) {
      created.push_back(std::move(child));
    }
  };
  if (value.is_array()) {
    for (const auto& item : value) {
      importOne(item);
    }
  } else if (value.is_object()) {
    importOne(value);
  }

  const auto found = relations_.find(relation.name);
  // The old targets are copied before the replacement so they can still be cascaded after it.
  const auto previous = found == relations_.end() ? std::vector<std::int64_t>{} : found->second;
  std::vector<std::int64_t> targets;
  for (const auto& child : created) {
    targets.push_back(child->objectID());
  }
  replaceTargets(relation, std::move(targets));
  // Import replaces rather than merges: under Cascade each old target still in the context is
  // deleted, and under other rules old targets stay in the store, unlinked.
  if (relation.deleteRule == NSDeleteRule::Cascade) {
    for (const std::int64_t id : previous) {
      if (auto old = context->objectWithID(id)) {
        context->deleteObject(old);
      }
    }
  }
}
