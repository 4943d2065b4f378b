#pragma once
// The object model: the entities a store holds. Read from a JSON resource or
// built in code; either way it is checked once (unique names, known
// destinations, valid delete rules) and never changes afterwards.
//
// Resource format:
//   {"entities": [
//     {"name": "GroupEntity",
//      "attributes": ["group_id", "group_name"],
//      "relationships": [
//        {"name": "photo_list", "destination": "PhotoEntity",
//         "toMany": true, "ordered": true, "deleteRule": "cascade"}]}]}
// "toMany" and "ordered" default to false, "deleteRule" ("cascade" or
// "nullify") to "nullify".

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"
#include "platform/store/NSEntityDescription.h"

class NSManagedObjectModel {
 public:
  // nullptr with an error when the entities do not form a valid model.
  [[nodiscard]] static std::shared_ptr<const NSManagedObjectModel> modelWithEntities(
      std::vector<NSEntityDescription> entities, NSError* error);
  [[nodiscard]] static std::shared_ptr<const NSManagedObjectModel> modelWithValue(const Value& description,
                                                                                  NSError* error);
  [[nodiscard]] static std::shared_ptr<const NSManagedObjectModel> modelWithContentsOfFile(const std::string& path,
                                                                                           NSError* error);

  const std::vector<NSEntityDescription>& entities() const { return entities_; }
  // nullptr for an unknown entity.
  const NSEntityDescription* entityNamed(std::string_view name) const;

  explicit NSManagedObjectModel(std::vector<NSEntityDescription> entities) : entities_(std::move(entities)) {}

 private:
  std::vector<NSEntityDescription> entities_;
};
