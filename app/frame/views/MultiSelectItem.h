#pragma once
// One person in the contact multi-select picker, as its caller hands it
// over: a name, a picture address, whether it is already chosen and whether
// it may be chosen at all. The picker changes `selected` in place.

#include <memory>
#include <string>
#include <vector>

class MultiSelectItem {
 public:
  static std::shared_ptr<MultiSelectItem> init() { return std::make_shared<MultiSelectItem>(); }

  std::string imageURL;
  std::string name;
  // Shown but not choosable.
  bool disabled = false;
  bool selected = false;
};

using MultiSelectItemList = std::vector<std::shared_ptr<MultiSelectItem>>;
