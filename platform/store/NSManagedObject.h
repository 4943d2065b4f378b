#pragma once
// One record of the object store. Attributes are texts (absent = no value);
// relations point to other records of the same context. A change is visible
// in the context at once and reaches the file only when the context is saved.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"
#include "platform/store/NSEntityDescription.h"
#include "platform/store/NSManagedObjectModel.h"

class NSManagedObjectContext;

class NSManagedObject : public std::enable_shared_from_this<NSManagedObject> {
 public:
  const NSEntityDescription& entity() const { return *entity_; }
  const std::string& entityName() const { return entity_->name; }
  // Stable for the record's life, also across saves and launches.
  std::int64_t objectID() const { return id_; }
  // Empty once the store has been cleaned up.
  std::shared_ptr<NSManagedObjectContext> managedObjectContext() const { return context_.lock(); }

  // Created and not yet saved.
  bool isInserted() const { return inserted_; }
  // Deleted in its context (and, after a save, from the file).
  bool isDeleted() const { return deleted_; }
  bool hasChanges() const;

  // nullopt when the attribute holds no value or is not in the entity.
  std::optional<std::string> valueForKey(std::string_view attribute) const;
  // nullopt removes the value. false (with a log line) for an attribute the
  // entity does not have or a deleted record.
  bool setValue_forKey(std::optional<std::string> value, std::string_view attribute);

  // The record a to-one relation points to, or nullptr.
  std::shared_ptr<NSManagedObject> relatedObject(std::string_view relationship) const;
  // The records of a to-many relation: an ordered relation in its order,
  // an unordered one in the order they were added.
  std::vector<std::shared_ptr<NSManagedObject>> relatedObjects(std::string_view relationship) const;
  // nullptr clears the relation. false (with a log line) for an unknown or
  // to-many relation, a record of the wrong entity or of another context.
  bool setRelatedObject(std::string_view relationship, const std::shared_ptr<NSManagedObject>& object);
  // Replaces a to-many relation's records; a record listed twice is kept once.
  bool setRelatedObjects(std::string_view relationship, const std::vector<std::shared_ptr<NSManagedObject>>& objects);
  bool addRelatedObject(std::string_view relationship, const std::shared_ptr<NSManagedObject>& object);

  // Deletes the record from its context, with the related records of its
  // cascade relations; links to it from other records are removed.
  void deleteEntity();

  // Fills the record from a dictionary: each attribute from the value under
  // its name (text as it is, a number or boolean as its "%@" description;
  // null, an array or a dictionary removes the value, as the dump of a
  // collection is no attribute's text); each relation from a dictionary (to-one) or an array
  // of dictionaries (to-many) under its name, each becoming a new record of
  // the destination entity filled the same way. A key that is absent leaves
  // its attribute or relation as it was; null empties a relation. The records
  // a cascade relation held before are deleted when the import replaces them,
  // as nothing can reach them any more. false with an error when `values` is
  // not a dictionary.
  bool importValuesForKeysWithObject(const Value& values, NSError* error = nullptr);

  // Made by the context (insert or load), never directly.
  NSManagedObject(std::weak_ptr<NSManagedObjectContext> context, std::shared_ptr<const NSManagedObjectModel> model,
                  const NSEntityDescription* entity, std::int64_t id, bool inserted);
  // Tells the context, which then drops what it kept about the record.
  ~NSManagedObject();
  NSManagedObject(const NSManagedObject&) = delete;
  NSManagedObject& operator=(const NSManagedObject&) = delete;

 private:
  friend class NSManagedObjectContext;

  bool canChange(std::string_view what) const;
  const NSRelationshipDescription* relationNamed(std::string_view relationship, bool toMany) const;
  bool acceptsTarget(const NSRelationshipDescription& relation, const std::shared_ptr<NSManagedObject>& object) const;
  void replaceTargets(const NSRelationshipDescription& relation, std::vector<std::int64_t> targets);
  bool importValues(const Value& values, int depth, NSError* error);
  void importRelation(const NSRelationshipDescription& relation, const Value& value, int depth);

  std::weak_ptr<NSManagedObjectContext> context_;
  // Keeps entity_ valid after the store is cleaned up.
  std::shared_ptr<const NSManagedObjectModel> model_;
  const NSEntityDescription* entity_;
  std::int64_t id_;
  bool inserted_;
  bool deleted_ = false;
  std::map<std::string, std::string, std::less<>> attributes_;
  std::map<std::string, std::vector<std::int64_t>, std::less<>> relations_;
  // What the next save has to write.
  std::set<std::string, std::less<>> changedAttributes_;
  std::set<std::string, std::less<>> changedRelations_;
};
