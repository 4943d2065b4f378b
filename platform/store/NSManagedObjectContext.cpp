/*
 * Keeps a registry of records by id: each slot holds a weak pointer and, while the record has
 * unsaved changes, a strong one, plus what the entity, link and value indexes hold for it. reindex
 * and forget keep those indexes in step with the records. Finds merge in-memory matches with the
 * ids the store reports, loading the rest through objectWithID and skipping ids that are live or
 * deleted in memory. deleteObject marks records deleted along cascade relations and strips links
 * to them from records in memory. A save sends all pending records in one store write and clears
 * their state only when the write succeeds. Record destructors only queue their ids, which
 * sweepReleased drops at the start of inserts, finds, deletes and saves.
 */
#include "platform/store/NSManagedObjectContext.h"

#include <algorithm>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"

namespace {
// Id order is what findAll sorts by and what firstOf takes the smallest of.
bool earlier(const std::shared_ptr<NSManagedObject>& a, const std::shared_ptr<NSManagedObject>& b) {
  return a->objectID() < b->objectID();
}
}  // namespace

std::shared_ptr<NSManagedObjectContext> NSManagedObjectContext::contextWithStore(
    std::shared_ptr<NSPersistentStore> store, std::shared_ptr<const NSManagedObjectModel> model) {
  return std::make_shared<NSManagedObjectContext>(std::move(store), std::move(model));
}

// Only queues the id under the mutex; the registry is touched later, by sweepReleased on the
// context's own thread.
void NSManagedObjectContext::objectReleased(std::int64_t id) {
  const std::lock_guard lock(releasedMutex_);
  released_.push_back(id);
}

void NSManagedObjectContext::sweepReleased() {
  std::vector<std::int64_t> released;
  {
    const std::lock_guard lock(releasedMutex_);
    // The lock is held only for the swap, so a destructor never waits while the queue is walked.
    released.swap(released_);
  }
  for (const std::int64_t id : released) {
    const auto slot = registry_.find(id);
    // Loaded again since, or still waiting for a save: kept.
    if (slot != registry_.end() && !slot->second.pending && slot->second.object.expired()) forget(id);
  }
}

void NSManagedObjectContext::registerObject(const std::shared_ptr<NSManagedObject>& object) {
  // operator[] creates the slot on the first load; a slot left from an unswept release is reused,
  // so reindex only applies the difference.
  auto& slot = registry_[object->objectID()];
  slot.object = object;
  reindex(slot, *object);
}

void NSManagedObjectContext::noteChanged(NSManagedObject& object) {
  auto& slot = registry_[object.objectID()];
  // shared_from_this needs the record to be owned by a shared_ptr already. The strong pointer
  // keeps an unsaved record alive after its callers drop it, so the save can still write it.
  slot.pending = object.shared_from_this();
  slot.object = slot.pending;
  pendingIDs_.insert(object.objectID());
  reindex(slot, object);
}

// Empty sets are erased so linkedFrom_ does not keep keys that nothing links to.
void NSManagedObjectContext::unindexLinks(Slot& slot, std::int64_t id) {
  for (const std::int64_t target : slot.linkTargets) {
    if (const auto owners = linkedFrom_.find(target); owners != linkedFrom_.end()) {
      owners->second.erase(id);
      if (owners->second.empty()) linkedFrom_.erase(owners);
    }
  }
  slot.linkTargets.clear();
}

void NSManagedObjectContext::unindexValues(Slot& slot, std::int64_t id) {
  for (const auto& [attribute, value] : slot.indexedValues) {
    if (const auto ids = idsByValue_.find(ValueKey{slot.entity, attribute, value}); ids != idsByValue_.end()) {
      ids->second.erase(id);
      if (ids->second.empty()) idsByValue_.erase(ids);
    }
  }
  slot.indexedValues.clear();
}

void NSManagedObjectContext::reindex(Slot& slot, const NSManagedObject& object) {
  const std::int64_t id = object.objectID();
  // An empty entity marks a fresh slot; a record's entity never changes, so it enters idsByEntity_
  // once.
  if (slot.entity.empty()) {
    slot.entity = object.entityName();
    idsByEntity_[slot.entity].insert(id);
  }
  // A deleted record links nowhere and is found by no value. Most changes
  // touch neither its links nor its indexed values: those stay as they are.
  std::vector<std::int64_t> targets;
  std::vector<std::pair<std::string, std::string>> values;
  if (!object.isDeleted()) {
    // All relations are joined in name order, so any change to any relation makes the vector
    // differ from slot.linkTargets.
    for (const auto& [name, linked] : object.relations_) targets.insert(targets.end(), linked.begin(), linked.end());
    if (const auto indexed = indexedAttributes_.find(slot.entity); indexed != indexedAttributes_.end()) {
      for (const auto& attribute : indexed->second) {
        if (const auto value = object.attributes_.find(attribute); value != object.attributes_.end()) {
          values.emplace_back(attribute, value->second);
        }
      }
    }
  }
  // Example: setting an attribute that is not indexed leaves both vectors equal, and neither index
  // is touched.
  if (targets != slot.linkTargets) {
    unindexLinks(slot, id);
    for (const std::int64_t target : targets) linkedFrom_[target].insert(id);
    slot.linkTargets = std::move(targets);
  }
  if (values != slot.indexedValues) {
    unindexValues(slot, id);
    for (const auto& [attribute, value] : values) idsByValue_[ValueKey{slot.entity, attribute, value}].insert(id);
    slot.indexedValues = std::move(values);
  }
}

// An unknown id is a no-op. Besides the indexes, this also takes the id out of pendingIDs_.
void NSManagedObjectContext::forget(std::int64_t id) {
  const auto slot = registry_.find(id);
  if (slot == registry_.end()) return;
  unindexLinks(slot->second, id);
  unindexValues(slot->second, id);
  if (const auto ids = idsByEntity_.find(slot->second.entity); ids != idsByEntity_.end()) ids->second.erase(id);
  pendingIDs_.erase(id);
  registry_.erase(slot);
}

// A slot whose record has been released counts as not live, so finds load that id from the store
// again.
bool NSManagedObjectContext::isLive(std::int64_t id) const {
  const auto found = registry_.find(id);
  return found != registry_.end() && !found->second.object.expired();
}

std::shared_ptr<NSManagedObject> NSManagedObjectContext::insertNewObjectForEntityForName(std::string_view entity) {
  sweepReleased();
  const auto* description = model_->entityNamed(entity);
  if (description == nullptr) {
    LOG_ERROR("cannot create a record of unknown entity {}", entity);
    return nullptr;
  }
  // inserted is true, so the save sends the record as a new one; noteChanged pins it until then.
  auto object = std::make_shared<NSManagedObject>(weak_from_this(), model_, description, store_->newRecordID(), true);
  noteChanged(*object);
  return object;
}

std::shared_ptr<NSManagedObject> NSManagedObjectContext::objectWithID(std::int64_t id) {
  // An in-memory record wins over the file, so callers see its unsaved changes.
  if (const auto found = registry_.find(id); found != registry_.end()) {
    if (auto object = found->second.object.lock()) {
      return object;
    }
  }
  NSError error;
  // A store failure and an id that does not exist both give nullptr; the error is not passed on.
  auto record = store_->load(id, &error);
  if (!record) {
    return nullptr;
  }
  const auto* description = model_->entityNamed(record->entity);
  if (description == nullptr) {
    LOG_WARN("stored record {} is of entity {}, which the model no longer has", id, record->entity);
    return nullptr;
  }
  auto object = std::make_shared<NSManagedObject>(weak_from_this(), model_, description, id, false);
  for (auto& [name, value] : record->attributes) {
    // Stored attributes and relations that the model no longer describes are dropped.
    if (description->hasAttribute(name)) {
      object->attributes_.emplace(name, std::move(value));
    }
  }
  for (auto& [name, targets] : record->relations) {
    if (description->relationshipNamed(name) == nullptr) {
      continue;
    }
    // Links to records deleted in memory go with the next save.
    std::erase_if(targets, [&](std::int64_t target) { return pendingDeletes_.count(target) != 0; });
    object->relations_.emplace(name, std::move(targets));
  }
  registerObject(object);
  return object;
}

std::vector<std::shared_ptr<NSManagedObject>> NSManagedObjectContext::liveObjects(std::string_view entity) {
  std::vector<std::shared_ptr<NSManagedObject>> objects;
  const auto ids = idsByEntity_.find(entity);
  if (ids == idsByEntity_.end()) {
    return objects;
  }
  std::vector<std::int64_t> gone;
  // Ids whose records are gone are only collected here, because forget erases from this same set.
  for (const std::int64_t id : ids->second) {
    const auto slot = registry_.find(id);
    auto object = slot == registry_.end() ? nullptr : slot->second.object.lock();
    if (!object) {
      gone.push_back(id);
      continue;
    }
    if (object->entityName() == entity && !object->isDeleted()) {
      objects.push_back(std::move(object));
    }
  }
  // Records nobody holds any more leave the registry.
  for (const std::int64_t id : gone) {
    ids->second.erase(id);
    forget(id);
  }
  return objects;
}

// The early break needs `stored` in ascending id order: once a stored id exceeds best's, no later
// one can come first.
std::shared_ptr<NSManagedObject> NSManagedObjectContext::firstOf(std::vector<std::shared_ptr<NSManagedObject>> inMemory,
                                                                 const std::vector<std::int64_t>& stored) {
  std::shared_ptr<NSManagedObject> best;
  if (!inMemory.empty()) {
    best = *std::min_element(inMemory.begin(), inMemory.end(), earlier);
  }
  for (const std::int64_t id : stored) {
    if (best && id > best->objectID()) {
      break;
    }
    // Live records were already judged by their current values; records deleted in memory must not
    // come back.
    if (isLive(id) || pendingDeletes_.count(id) != 0) {
      continue;
    }
    // Example: best is 12 and stored is [3, 8, 15]. 3 is live and skipped, 8 loads and is
    // returned, and 15 is never reached.
    if (auto object = objectWithID(id)) {
      return object;
    }
  }
  return best;
}

std::shared_ptr<NSManagedObject> NSManagedObjectContext::findFirst(std::string_view entity) {
  sweepReleased();
  if (model_->entityNamed(entity) == nullptr) {
    LOG_ERROR("find in unknown entity {}", entity);
    return nullptr;
  }
  NSError error;
  // A failed store read counts as no stored ids, leaving only the in-memory matches.
  const auto stored = store_->recordIDs(std::string(entity), &error);
  return firstOf(liveObjects(entity), stored.value_or(std::vector<std::int64_t>{}));
}

std::shared_ptr<NSManagedObject> NSManagedObjectContext::findFirstByAttribute_withValue(std::string_view entity,
                                                                                        std::string_view attribute,
                                                                                        std::string_view value) {
  sweepReleased();
  const auto* description = model_->entityNamed(entity);
  if (description == nullptr || !description->hasAttribute(attribute)) {
    LOG_ERROR("find by unknown entity or attribute {}.{}", entity, attribute);
    return nullptr;
  }
  // The first find by an attribute starts indexing it for this entity.
  auto& indexed = indexedAttributes_[std::string(entity)];
  // The first search by this attribute reindexes the entity's live records, so records loaded
  // before it are found too; records registered later are indexed by reindex.
  if (indexed.insert(std::string(attribute)).second) {
    for (const auto& object : liveObjects(entity)) {
      reindex(registry_[object->objectID()], *object);
    }
  }
  std::vector<std::shared_ptr<NSManagedObject>> inMemory;
  if (const auto ids = idsByValue_.find(ValueKey{std::string(entity), std::string(attribute), std::string(value)});
      ids != idsByValue_.end()) {
    for (const std::int64_t id : ids->second) {
      const auto slot = registry_.find(id);
      auto object = slot == registry_.end() ? nullptr : slot->second.object.lock();
      if (!object || object->isDeleted()) continue;
      const auto current = object->valueForKey(attribute);
      if (current && *current == value) inMemory.push_back(std::move(object));
    }
  }
  NSError error;
  // The file's values are queried here. firstOf skips stored ids that are live, so a record whose
  // unsaved change no longer matches is not returned.
  const auto stored = store_->recordIDs(std::string(entity), std::string(attribute), std::string(value), &error);
  return firstOf(std::move(inMemory), stored.value_or(std::vector<std::int64_t>{}));
}

std::vector<std::shared_ptr<NSManagedObject>> NSManagedObjectContext::findAll(std::string_view entity) {
  sweepReleased();
  if (model_->entityNamed(entity) == nullptr) {
    LOG_ERROR("find in unknown entity {}", entity);
    return {};
  }
  auto objects = liveObjects(entity);
  NSError error;
  const auto stored = store_->recordIDs(std::string(entity), &error);
  // Adds the stored records that are neither in memory nor deleted there; the sort then merges
  // both kinds by id.
  for (const std::int64_t id : stored.value_or(std::vector<std::int64_t>{})) {
    if (isLive(id) || pendingDeletes_.count(id) != 0) {
      continue;
    }
    if (auto object = objectWithID(id)) {
      objects.push_back(std::move(object));
    }
  }
  std::sort(objects.begin(), objects.end(), earlier);
  return objects;
}

void NSManagedObjectContext::deleteObject(const std::shared_ptr<NSManagedObject>& object) {
  sweepReleased();
  if (!object || object->isDeleted()) {
    return;
  }
  // An expired context gives nullptr, which also differs from this.
  if (object->managedObjectContext().get() != this) {
    LOG_ERROR("cannot delete a {} of another store", object->entityName());
    return;
  }
  // A work list rather than recursion: cascades may run long chains.
  std::vector<std::shared_ptr<NSManagedObject>> doomed{object};
  while (!doomed.empty()) {
    auto current = std::move(doomed.back());
    doomed.pop_back();
    // A record reached through two cascade relations is handled only once.
    if (current->isDeleted()) {
      continue;
    }
    // Set before noteChanged, so reindex drops the record's links and values. Setting it before
    // its targets are queued also ends cascade cycles.
    current->deleted_ = true;
    pendingDeletes_.insert(current->objectID());
    noteChanged(*current);
    for (const auto& relation : current->entity().relationships) {
      if (relation.deleteRule != NSDeleteRule::Cascade) {
        continue;
      }
      const auto targets = current->relations_.find(relation.name);
      if (targets == current->relations_.end()) {
        continue;
      }
      for (const std::int64_t id : targets->second) {
        // objectWithID loads cascade targets that are only in the file, so the delete reaches them
        // too.
        if (auto target = objectWithID(id); target && !target->isDeleted()) {
          doomed.push_back(std::move(target));
        }
      }
    }
    removeLinksTo(current->objectID());
  }
}

void NSManagedObjectContext::removeLinksTo(std::int64_t id) {
  const auto linked = linkedFrom_.find(id);
  if (linked == linkedFrom_.end()) {
    return;
  }
  // Taken out and erased first, because the owners' noteChanged calls below reindex linkedFrom_.
  const auto ownerIDs = std::move(linked->second);
  linkedFrom_.erase(linked);
  std::vector<std::shared_ptr<NSManagedObject>> changed;
  for (const std::int64_t ownerID : ownerIDs) {
    const auto slot = registry_.find(ownerID);
    auto owner = slot == registry_.end() ? nullptr : slot->second.object.lock();
    if (!owner || owner->isDeleted()) {
      continue;
    }
    for (auto& [name, targets] : owner->relations_) {
      // std::erase removes every copy of the id; an owner changed in two relations is noted twice,
      // which only reindexes it again.
      if (std::erase(targets, id) != 0) {
        owner->changedRelations_.insert(name);
        changed.push_back(owner);
      }
    }
  }
  // Not inside the loop above: noteChanged may add to the registry.
  for (const auto& owner : changed) {
    noteChanged(*owner);
  }
}

// A record inserted and then deleted still counts until a save clears it.
bool NSManagedObjectContext::hasChanges() const { return !pendingIDs_.empty(); }

bool NSManagedObjectContext::saveToPersistentStoreAndWait(NSError* error) {
  sweepReleased();
  NSPersistentStore::Changes changes;
  std::vector<std::shared_ptr<NSManagedObject>> written;
  for (const std::int64_t id : pendingIDs_) {
    const auto slot = registry_.find(id);
    if (slot == registry_.end() || !slot->second.pending) {
      continue;
    }
    const auto& object = slot->second.pending;
    written.push_back(object);
    if (object->isDeleted()) {
      // A record inserted and then deleted never reached the file, so there is nothing to delete.
      // It stays in `written` so a successful save forgets it.
      if (!object->isInserted()) {
        changes.deleted.push_back(id);
      }
      continue;
    }
    NSPersistentStore::RecordChange change;
    change.id = id;
    change.entity = object->entityName();
    change.inserted = object->isInserted();
    change.attributes.reserve(object->changedAttributes_.size());
    for (const auto& name : object->changedAttributes_) {
      const auto value = object->attributes_.find(name);
      // nullptr tells the store the attribute lost its value. The pointers and spans point into
      // records that `written` keeps alive until the write returns.
      change.attributes.emplace_back(name, value == object->attributes_.end() ? nullptr : &value->second);
    }
    for (const auto& name : object->changedRelations_) {
      const auto targets = object->relations_.find(name);
      change.relations.emplace_back(name, targets == object->relations_.end()
                                              ? std::span<const std::int64_t>{}
                                              : std::span<const std::int64_t>(targets->second));
    }
    changes.records.push_back(std::move(change));
  }
  // Nothing is pending: no store call is made, and the save succeeds.
  if (written.empty()) {
    return true;
  }
  // pendingIDs_ is ordered: the records go in id order.
  NSError failure;
  // On failure nothing below runs, so the change sets, pending pointers and inserted flags stay
  // and the next save sends the same records again.
  if (!store_->write(changes, &failure)) {
    LOG_ERROR("saving {} changed records to {} failed; they stay unsaved: {} (error {})", written.size(),
              store_->path(), failure.localizedDescription, failure.code);
    if (error != nullptr) {
      *error = failure;
    }
    return false;
  }
  for (const auto& object : written) {
    // Clearing inserted_ makes later changes go out as updates instead of inserts.
    object->inserted_ = false;
    object->changedAttributes_.clear();
    object->changedRelations_.clear();
    if (object->isDeleted()) {
      forget(object->objectID());
      pendingDeletes_.erase(object->objectID());
    } else {
      // Only outside holders keep the record now. The loop walks `written`, not pendingIDs_, so
      // erasing from pendingIDs_ here is allowed.
      registry_[object->objectID()].pending.reset();
      pendingIDs_.erase(object->objectID());
    }
  }
  return true;
}

void NSManagedObjectContext::saveToPersistentStoreWithCompletion(SaveCompletion completion) {
  // One scheduled flush serves every request made before it runs. If the context is gone by then,
  // the queued completions never run.
  pendingCompletions_.push_back(std::move(completion));
  if (flushScheduled_) {
    return;
  }
  flushScheduled_ = true;
  dispatch_async(dispatch_get_main_queue(), [weak = weak_from_this()] {
    if (auto context = weak.lock()) {
      context->flushPendingSaves();
    }
  });
}

void NSManagedObjectContext::flushPendingSaves() {
  // Reset first, so a completion that asks for another save schedules a new flush instead of
  // joining this one.
  flushScheduled_ = false;
  // A direct call with nothing queued does not save at all.
  if (pendingCompletions_.empty()) {
    return;
  }
  auto completions = std::move(pendingCompletions_);
  pendingCompletions_.clear();
  NSError error;
  // Example: two requests made before this turn lead to one write, and both completions get the
  // same result and error.
  const bool saved = saveToPersistentStoreAndWait(&error);
  for (const auto& completion : completions) {
    if (completion) {
      completion(saved, error);
    }
  }
}
