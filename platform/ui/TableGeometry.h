#pragma once
// Where every part of a table lies, from the heights its delegate gave: the
// table header, then per section its header, rows and footer, then the table
// footer. Finding the rows in a band is a binary search, so a scroll step
// costs the same on a long table as on a short one.

#include <optional>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/ui/NSIndexPath.h"

class TableGeometry {
 public:
  struct Section {
    CGFloat headerHeight = 0;
    CGFloat footerHeight = 0;
    std::vector<CGFloat> rowHeights;
  };

  // Lays the sections out one after another below the table header.
  void build(CGFloat tableHeaderHeight, std::vector<Section> sections, CGFloat tableFooterHeight);

  NSInteger numberOfSections() const { return static_cast<NSInteger>(sections_.size()); }
  NSInteger numberOfRows(NSInteger section) const;
  std::vector<NSInteger> rowCounts() const;
  bool contains(const NSIndexPath& path) const;
  CGFloat contentHeight() const { return height_; }
  CGFloat tableFooterY() const { return footerY_; }

  // Vertical extents (y, height).
  std::pair<CGFloat, CGFloat> row(const NSIndexPath& path) const;
  std::pair<CGFloat, CGFloat> header(NSInteger section) const;
  std::pair<CGFloat, CGFloat> footer(NSInteger section) const;
  std::pair<CGFloat, CGFloat> section(NSInteger section) const;

  // Rows that show in [top, bottom): those overlapping it, and empty rows
  // whose top lies in it.
  std::vector<NSIndexPath> rowsIn(CGFloat top, CGFloat bottom) const;
  std::vector<NSInteger> sectionsIn(CGFloat top, CGFloat bottom) const;
  std::optional<NSIndexPath> rowAt(CGFloat y) const;

 private:
  struct Laid {
    CGFloat top = 0;        // the header's top
    CGFloat rowsTop = 0;    // below the header
    CGFloat bottom = 0;     // below the footer
    std::vector<CGFloat> rowEnds;  // bottom of each row, from rowsTop
    CGFloat headerHeight = 0;
    CGFloat footerHeight = 0;
  };
  std::vector<Laid> sections_;
  std::vector<CGFloat> sectionBottoms_;
  CGFloat footerY_ = 0;
  CGFloat height_ = 0;
};
