/*
 * Lays out a table's parts once in build, and answers every extent and hit query from the result.
 * build stacks the sections in order. For each one it stores the header top, the rows' top, a
 * running list of row bottoms and the footer bottom, and it keeps a parallel sorted list of
 * section bottoms. A section or path out of range gives {0, 0}, zero rows or nothing. sectionsIn
 * and rowsIn binary-search those sorted bottoms, then scan forward until a part starts at or below
 * the band's bottom.
 */
#include "platform/ui/TableGeometry.h"

#include <algorithm>

void TableGeometry::build(CGFloat tableHeaderHeight, std::vector<Section> sections, CGFloat tableFooterHeight) {
  sections_.clear();
  sectionBottoms_.clear();
  sections_.reserve(sections.size());
  CGFloat y = tableHeaderHeight;
  for (auto& s : sections) {
    Laid laid;
    laid.top = y;
    laid.headerHeight = s.headerHeight;
    laid.footerHeight = s.footerHeight;
    laid.rowsTop = y + s.headerHeight;
    laid.rowEnds.reserve(s.rowHeights.size());
    CGFloat r = laid.rowsTop;
    for (const CGFloat h : s.rowHeights) {
      // Negative row heights count as 0, which keeps rowEnds non-decreasing for the binary
      // searches. Heights 44, -5 and 30 from rowsTop 10 give ends 54, 54 and 84.
      r += std::max<CGFloat>(h, 0);
      laid.rowEnds.push_back(r);
    }
    laid.bottom = r + s.footerHeight;
    y = laid.bottom;
    sectionBottoms_.push_back(y);
    sections_.push_back(std::move(laid));
  }
  // The table footer starts right after the last section. With no sections, it starts at
  // tableHeaderHeight.
  footerY_ = y;
  height_ = y + tableFooterHeight;
}

NSInteger TableGeometry::numberOfRows(NSInteger section) const {
  if (section < 0 || section >= numberOfSections()) return 0;
  return static_cast<NSInteger>(sections_[static_cast<std::size_t>(section)].rowEnds.size());
}

std::vector<NSInteger> TableGeometry::rowCounts() const {
  std::vector<NSInteger> counts;
  counts.reserve(sections_.size());
  for (const auto& s : sections_) counts.push_back(static_cast<NSInteger>(s.rowEnds.size()));
  return counts;
}

bool TableGeometry::contains(const NSIndexPath& path) const {
  return path.section >= 0 && path.section < numberOfSections() && path.row >= 0 &&
         path.row < numberOfRows(path.section);
}

std::pair<CGFloat, CGFloat> TableGeometry::row(const NSIndexPath& path) const {
  if (!contains(path)) return {0, 0};
  const auto& s = sections_[static_cast<std::size_t>(path.section)];
  const auto r = static_cast<std::size_t>(path.row);
  // A row's top is the previous row's end, and the first row starts below the section header.
  const CGFloat top = r == 0 ? s.rowsTop : s.rowEnds[r - 1];
  return {top, s.rowEnds[r] - top};
}

std::pair<CGFloat, CGFloat> TableGeometry::header(NSInteger section) const {
  if (section < 0 || section >= numberOfSections()) return {0, 0};
  const auto& s = sections_[static_cast<std::size_t>(section)];
  return {s.top, s.headerHeight};
}

std::pair<CGFloat, CGFloat> TableGeometry::footer(NSInteger section) const {
  if (section < 0 || section >= numberOfSections()) return {0, 0};
  const auto& s = sections_[static_cast<std::size_t>(section)];
  return {s.bottom - s.footerHeight, s.footerHeight};
}

std::pair<CGFloat, CGFloat> TableGeometry::section(NSInteger section) const {
  if (section < 0 || section >= numberOfSections()) return {0, 0};
  const auto& s = sections_[static_cast<std::size_t>(section)];
  return {s.top, s.bottom - s.top};
}

std::vector<NSInteger> TableGeometry::sectionsIn(CGFloat top, CGFloat bottom) const {
  std::vector<NSInteger> out;
  // The first section that ends below `top` (or an empty one starting at it).
  auto it = std::lower_bound(sectionBottoms_.begin(), sectionBottoms_.end(), top);
  for (auto i = static_cast<std::size_t>(it - sectionBottoms_.begin()); i < sections_.size(); ++i) {
    const auto& s = sections_[i];
    // The band is half-open, so a section starting at its bottom is outside it.
    if (s.top >= bottom) break;
    // An empty section counts only when its top lies inside the band. A section spanning [0, 100)
    // is found by lower_bound for band [100, 200), because its bottom equals 100, but it is then
    // skipped here.
    if (s.bottom > top || (s.bottom == s.top && s.top >= top)) out.push_back(static_cast<NSInteger>(i));
  }
  return out;
}

std::vector<NSIndexPath> TableGeometry::rowsIn(CGFloat top, CGFloat bottom) const {
  std::vector<NSIndexPath> out;
  for (const NSInteger si : sectionsIn(top, bottom)) {
    const auto& s = sections_[static_cast<std::size_t>(si)];
    auto it = std::lower_bound(s.rowEnds.begin(), s.rowEnds.end(), top);
    for (auto r = static_cast<std::size_t>(it - s.rowEnds.begin()); r < s.rowEnds.size(); ++r) {
      const CGFloat rowTop = r == 0 ? s.rowsTop : s.rowEnds[r - 1];
      const CGFloat rowBottom = s.rowEnds[r];
      if (rowTop >= bottom) break;
      if (rowBottom > top || (rowBottom == rowTop && rowTop >= top))
        out.push_back({si, static_cast<NSInteger>(r)});
    }
  }
  return out;
}

std::optional<NSIndexPath> TableGeometry::rowAt(CGFloat y) const {
  // This near-zero band returns just the sections that hold y, along with any empty section
  // starting at y.
  for (const NSInteger si : sectionsIn(y, y + 1e-9)) {
    const auto& s = sections_[static_cast<std::size_t>(si)];
    // upper_bound finds the first row ending strictly after y, so a y on the line between two rows
    // belongs to the lower row.
    auto it = std::upper_bound(s.rowEnds.begin(), s.rowEnds.end(), y);
    // When y is in this section's footer, no row ends after it.
    if (it == s.rowEnds.end()) continue;
    const auto r = static_cast<std::size_t>(it - s.rowEnds.begin());
    const CGFloat rowTop = r == 0 ? s.rowsTop : s.rowEnds[r - 1];
    // When y is in the section header, it lies above rowsTop, so it matches no row.
    if (y >= rowTop) return NSIndexPath{si, static_cast<NSInteger>(r)};
  }
  return std::nullopt;
}
