#pragma once
// One entity of the model: a name, text attributes and relations.

#include <string>
#include <string_view>
#include <vector>

#include "platform/store/NSRelationshipDescription.h"

struct NSEntityDescription {
  std::string name;
  std::vector<std::string> attributes;
  std::vector<NSRelationshipDescription> relationships;

  bool hasAttribute(std::string_view attribute) const;
  // nullptr when the entity has no relation of that name.
  const NSRelationshipDescription* relationshipNamed(std::string_view relationship) const;
};
