/*
 * Looks up an entity's attributes and relations by exact name, using linear searches.
 */
#include "platform/store/NSEntityDescription.h"

#include <algorithm>

bool NSEntityDescription::hasAttribute(std::string_view attribute) const {
  return std::find(attributes.begin(), attributes.end(), attribute) != attributes.end();
}

const NSRelationshipDescription* NSEntityDescription::relationshipNamed(std::string_view relationship) const {
  const auto found = std::find_if(relationships.begin(), relationships.end(),
                                  [&](const NSRelationshipDescription& r) { return r.name == relationship; });
  // Points into relationships and stays valid only while that vector is unchanged; among duplicate
  // names the first one wins.
  return found == relationships.end() ? nullptr : &*found;
}
