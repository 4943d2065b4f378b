#pragma once
// One relation of an entity: its destination entity, its kind (to-one,
// to-many, ordered to-many) and what deleting the owner does to the records it
// points to.

#include <string>

enum class NSDeleteRule {
  // The owner is deleted; the related records stay and lose the link.
  Nullify,
  // The related records are deleted with the owner.
  Cascade,
};

struct NSRelationshipDescription {
  std::string name;
  std::string destinationEntity;
  bool toMany = false;
  // Keeps the order the records were set in (to-many only).
  bool ordered = false;
  NSDeleteRule deleteRule = NSDeleteRule::Nullify;
};
