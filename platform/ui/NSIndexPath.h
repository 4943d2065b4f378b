#pragma once
// A row (or item) in a section of a table or collection view. A value: two
// index paths are equal when section and row are; they sort by section, then
// row, as the platform orders them.

#include <compare>
#include <cstddef>
#include <functional>
#include <set>
#include <string>

#include "platform/ui/UITypes.h"

struct NSIndexPath {
  NSInteger section = 0;
  NSInteger row = 0;

  static NSIndexPath indexPathForRow_inSection(NSInteger row, NSInteger section) { return {section, row}; }
  static NSIndexPath indexPathForItem_inSection(NSInteger item, NSInteger section) { return {section, item}; }

  // A collection view's name for the row.
  NSInteger item() const { return row; }

  auto operator<=>(const NSIndexPath&) const = default;
  bool operator==(const NSIndexPath&) const = default;

  // "S.R", as the screen dump and the device shell write it.
  std::string description() const { return std::to_string(section) + "." + std::to_string(row); }
};

template <>
struct std::hash<NSIndexPath> {
  std::size_t operator()(const NSIndexPath& p) const noexcept {
    return std::hash<long long>()((static_cast<long long>(p.section) << 32) ^ static_cast<long long>(p.row));
  }
};

// Sections named by index (reload, insert, delete).
using NSIndexSet = std::set<NSInteger>;
