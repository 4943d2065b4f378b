#pragma once
// One person of the person picker while its sections are built: the name,
// the user id, the section it falls into and its place in the entries list.
// Its sort key is the whole name when the name is plain ASCII, else one
// letter: the Mandarin initial of a first character from U+4E00 to U+9FA5,
// or "#" for any other first character.

#include <string>
#include <string_view>

#include "platform/ui/UITypes.h"

class NameIndex {
 public:
  std::string lastName;
  std::string userID;
  NSInteger sectionNum = 0;
  NSInteger originIndex = 0;
  // A second name; the picker leaves it empty.
  std::string firstName;

  std::string getLastName() const { return sortKey(lastName); }
  std::string getFirstName() const { return sortKey(firstName); }

  static std::string sortKey(std::string_view name);
};
