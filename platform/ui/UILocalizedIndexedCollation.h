#pragma once
// The indexed collation of the current locale, for lists with a side index:
// the section titles (A to Z, then "#", in the Chinese and English locales
// the stand-in knows), the section a key falls into (its first letter, with
// accents ignored; anything that does not begin with a Latin letter goes to
// "#"), and sorting within a section by the locale's collation order
// ("tina" < "tom" < "Tom"). Objects are sorted by the text a key operation
// gives for them, as the platform's collation selector does. Sorting is
// stable, so equal keys keep their order.

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Text.h"
#include "platform/ui/UITypes.h"

class UILocalizedIndexedCollation {
 public:
  static std::shared_ptr<UILocalizedIndexedCollation> currentCollation();

  const std::vector<std::string>& sectionTitles() const { return sectionTitles_; }
  const std::vector<std::string>& sectionIndexTitles() const { return sectionTitles_; }
  // The section an index title leads to (the section of the same title).
  NSInteger sectionForSectionIndexTitleAtIndex(NSInteger indexTitleIndex) const;
  // The section of a key: the collation string of an object.
  NSInteger sectionForKey(std::string_view key) const;

  template <typename T, typename Key>
  NSInteger sectionForObject_collationStringSelector(const T& object, Key key) const {
    return sectionForKey(key(object));
  }
  template <typename T, typename Key>
  std::vector<T> sortedArrayFromArray_collationStringSelector(std::vector<T> array, Key key) const {
    std::stable_sort(array.begin(), array.end(),
                     [&key](const T& a, const T& b) { return Text::localizedCompare(key(a), key(b)) < 0; });
    return array;
  }

  UILocalizedIndexedCollation();

 private:
  std::vector<std::string> sectionTitles_;
};
