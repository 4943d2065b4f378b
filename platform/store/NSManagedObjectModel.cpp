/*
 * Builds read-only object models from entity descriptions made in code, from a parsed JSON value,
 * or from a JSON file. The file route reads the bytes, parses them and hands the value to
 * modelWithValue. That function turns each dictionary into entity and relation descriptions and
 * then calls modelWithEntities, which is the only caller of validate, so every route ends in the
 * same checks. Any failure is logged, written to the caller's optional NSError in
 * ObjectStoreErrorDomain, and gives nullptr.
 */
#include "platform/store/NSManagedObjectModel.h"

#include <fstream>
#include <set>
#include <sstream>

#include "platform/foundation/Log.h"
#include "platform/store/ObjectStoreError.h"

namespace {
// Logs the message and fills the caller's error slot if there is one, then returns false so
// callers can return the result directly. Logging must come first, because the message is moved
// into the error afterwards.
bool failModel(NSError* error, long code, std::string message) {
  LOG_ERROR("object model: {}", message);
  if (error != nullptr) {
    *error = NSError{ObjectStoreErrorDomain, code, std::move(message)};
  }
  return false;
}

// Works in two passes. The first collects every entity name, so a relation may point to an entity
// declared after its owner. Checking stops at the first problem found, and only that one is
// reported.
bool validate(const std::vector<NSEntityDescription>& entities, NSError* error) {
  std::set<std::string> entityNames;
  for (const auto& entity : entities) {
    if (entity.name.empty()) {
      return failModel(error, ObjectStoreModelInvalidError, "an entity has no name");
    }
    // insert sets .second to false when the name is already in the set, which is how a duplicate
    // is detected.
    if (!entityNames.insert(entity.name).second) {
      return failModel(error, ObjectStoreModelInvalidError, "entity " + entity.name + " is declared twice");
    }
  }
  for (const auto& entity : entities) {
    // Attributes and relations share one name set per entity, so an attribute and a relation with
    // the same name clash. The same property name may still appear in different entities.
    std::set<std::string> propertyNames;
    for (const auto& attribute : entity.attributes) {
      if (attribute.empty() || !propertyNames.insert(attribute).second) {
        return failModel(error, ObjectStoreModelInvalidError,
                    entity.name + ": attribute \"" + attribute + "\" is empty or declared twice");
      }
    }
    for (const auto& relation : entity.relationships) {
      if (relation.name.empty() || !propertyNames.insert(relation.name).second) {
        return failModel(error, ObjectStoreModelInvalidError,
                    entity.name + ": relation \"" + relation.name + "\" is empty or clashes with another property");
      }
      // Checked against every name from the first pass. A relation to its own entity passes, and
      // an empty destination fails here because empty entity names were already rejected.
      if (entityNames.count(relation.destinationEntity) == 0) {
        return failModel(error, ObjectStoreModelInvalidError,
                    entity.name + "." + relation.name + ": unknown destination \"" + relation.destinationEntity + "\"");
      }
      // Ordering only means something for a to-many list. A to-many relation that is not ordered
      // is accepted.
      if (relation.ordered && !relation.toMany) {
        return failModel(error, ObjectStoreModelInvalidError, entity.name + "." + relation.name + ": ordered but to-one");
      }
    }
  }
  return true;
}

// Reads a list of texts; false when the member is present but not such a list.
bool readNames(const Value& owner, const char* key, std::vector<std::string>& names) {
  // A missing key is not an error, and the vector is left as it was. Items are appended, so names
  // pushed before a bad item stay in the vector, but callers drop the entity on false.
  const Value* list = findKey(owner, key);
  if (list == nullptr) {
    return true;
  }
  if (!list->is_array()) {
    return false;
  }
  for (const auto& name : *list) {
    if (!name.is_string()) {
      return false;
    }
    names.push_back(name.get<std::string>());
  }
  return true;
}

// When the key is absent, `flag` keeps its current value, which for a new relation is the struct
// default of false. A key that is present but not a boolean fails.
bool readFlag(const Value& owner, const char* key, bool& flag) {
  const Value* value = findKey(owner, key);
  if (value == nullptr) {
    return true;
  }
  if (!value->is_boolean()) {
    return false;
  }
  flag = value->get<bool>();
  return true;
}

// A missing member and a non-text member both give an empty string, which validate later rejects
// as a missing name.
std::string textMember(const Value& owner, const char* key) {
  const Value* value = findKey(owner, key);
  return value != nullptr && value->is_string() ? value->get<std::string>() : std::string();
}

bool readRelation(const Value& description, const std::string& entity, NSRelationshipDescription& relation,
                  NSError* error) {
  if (!description.is_object()) {
    return failModel(error, ObjectStoreModelInvalidError, entity + ": a relation is not a dictionary");
  }
  relation.name = textMember(description, "name");
  relation.destinationEntity = textMember(description, "destination");
  // Used as the prefix of every later message, e.g. "GroupEntity.photo_list". If the relation has
  // no name, the prefix ends in a bare dot.
  const std::string where = entity + "." + relation.name;
  // Short-circuits: when "toMany" is bad, "ordered" is never read. Both failures share one
  // message.
  if (!readFlag(description, "toMany", relation.toMany) || !readFlag(description, "ordered", relation.ordered)) {
    return failModel(error, ObjectStoreModelInvalidError, where + ": \"toMany\" and \"ordered\" must be true or false");
  }
  // An absent key keeps the default Nullify. Any value other than the two texts, including a
  // non-text value, reaches the error branch, which prints it in JSON form.
  const Value* rule = findKey(description, "deleteRule");
  if (rule != nullptr) {
    if (*rule == "cascade") {
      relation.deleteRule = NSDeleteRule::Cascade;
    } else if (*rule == "nullify") {
      relation.deleteRule = NSDeleteRule::Nullify;
    } else {
      return failModel(error, ObjectStoreModelInvalidError,
                  where + ": \"deleteRule\" must be \"cascade\" or \"nullify\", not " + toJSON(*rule));
    }
  }
  return true;
}
}  // namespace

// Entities are moved into the model only after they pass validate, so models made by these
// factories have all passed it.
std::shared_ptr<const NSManagedObjectModel> NSManagedObjectModel::modelWithEntities(
    std::vector<NSEntityDescription> entities, NSError* error) {
  if (!validate(entities, error)) {
    return nullptr;
  }
  return std::make_shared<const NSManagedObjectModel>(std::move(entities));
}

std::shared_ptr<const NSManagedObjectModel> NSManagedObjectModel::modelWithValue(const Value& description,
                                                                                 NSError* error) {
  const Value* list = findKey(description, "entities");
  if (list == nullptr || !list->is_array()) {
    // failModel's false is not used here, because this function reports failure by returning
    // nullptr.
    failModel(error, ObjectStoreModelInvalidError, "the model has no \"entities\" list");
    return nullptr;
  }
  std::vector<NSEntityDescription> entities;
  for (const auto& item : *list) {
    if (!item.is_object()) {
      failModel(error, ObjectStoreModelInvalidError, "an entity is not a dictionary");
      return nullptr;
    }
    NSEntityDescription entity;
    // A missing name is not caught here. It stays empty, and validate reports it only if no
    // structural error comes first.
    entity.name = textMember(item, "name");
    if (!readNames(item, "attributes", entity.attributes)) {
      failModel(error, ObjectStoreModelInvalidError, entity.name + ": \"attributes\" must be a list of names");
      return nullptr;
    }
    // No "relationships" key means the entity has no relations. A key that is present but not an
    // array is an error.
    if (const Value* relations = findKey(item, "relationships")) {
      if (!relations->is_array()) {
        failModel(error, ObjectStoreModelInvalidError, entity.name + ": \"relationships\" must be a list");
        return nullptr;
      }
      for (const auto& relationItem : *relations) {
        NSRelationshipDescription relation;
        // readRelation has already filled `error`, so this returns without adding a message.
        if (!readRelation(relationItem, entity.name, relation, error)) {
          return nullptr;
        }
        entity.relationships.push_back(std::move(relation));
      }
    }
    entities.push_back(std::move(entity));
  }
  // Validation runs only after every entity is read. As a result, type errors in the JSON are
  // reported before duplicate names or unknown destinations.
  return modelWithEntities(std::move(entities), error);
}

std::shared_ptr<const NSManagedObjectModel> NSManagedObjectModel::modelWithContentsOfFile(const std::string& path,
                                                                                          NSError* error) {
  // Binary mode keeps the bytes unchanged. The whole file is then copied into memory through
  // rdbuf.
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    failModel(error, ObjectStoreModelFileError, "cannot read model file " + path);
    return nullptr;
  }
  std::ostringstream text;
  text << file.rdbuf();
  // The parser's message is caught in a local error so that it can be wrapped in an
  // ObjectStoreModelFileError that names the path.
  NSError parseError;
  const auto description = parseJSON(text.str(), &parseError);
  if (!description) {
    failModel(error, ObjectStoreModelFileError, "model file " + path + " is not JSON: " + parseError.localizedDescription);
    return nullptr;
  }
  // A local error lets the message be prefixed with the path before it reaches the caller. The
  // code and domain from modelWithValue are kept.
  NSError modelError;
  auto model = modelWithValue(*description, &modelError);
  if (!model && error != nullptr) {
    *error = modelError;
    error->localizedDescription = path + ": " + modelError.localizedDescription;
  }
  return model;
}

// Scans in declaration order. In a validated model the names are unique, so the first match is the
// only one.
const NSEntityDescription* NSManagedObjectModel::entityNamed(std::string_view name) const {
  for (const auto& entity : entities_) {
    if (entity.name == name) {
      return &entity;
    }
  }
  return nullptr;
}
