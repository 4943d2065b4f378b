/*
 * Maps positions across one batch of list changes and checks the batch against the section and row
 * counts, as the platform does. newSection and newIndexPath move an old position down by the
 * deletions before it, then up by each insertion at or before the moved spot. check runs its range
 * tests in a fixed order, then compares each surviving section's counts through newSection. The
 * row arithmetic relies on index paths ordering by section, then row, so each section's paths form
 * one contiguous range.
 */
#include "platform/ui/ListUpdate.h"

#include <fmt/format.h>

#include <algorithm>

bool ListUpdate::empty() const {
  return deletedSections.empty() && insertedSections.empty() && reloadedSections.empty() && deletedRows.empty() &&
         insertedRows.empty() && reloadedRows.empty();
}

// Counts the paths in one section: the range from that section's smallest path up to the first
// path of the next section.
NSInteger ListUpdate::rowsIn(const std::set<NSIndexPath>& set, NSInteger section) const {
  const auto lo = set.lower_bound({section, std::numeric_limits<NSInteger>::min()});
  const auto hi = set.lower_bound({section + 1, std::numeric_limits<NSInteger>::min()});
  return static_cast<NSInteger>(std::distance(lo, hi));
}

// Counts the deletions in the section that lie above the given row; a deletion of that very row is
// not counted.
NSInteger ListUpdate::deletedRowsBefore(NSInteger section, NSInteger row) const {
  const auto lo = deletedRows.lower_bound({section, std::numeric_limits<NSInteger>::min()});
  const auto hi = deletedRows.lower_bound({section, row});
  return static_cast<NSInteger>(std::distance(lo, hi));
}

std::optional<NSInteger> ListUpdate::newSection(NSInteger oldSection) const {
  // A reloaded section gets no new position, so check also leaves its row counts unchecked.
  if (deletedSections.count(oldSection) || reloadedSections.count(oldSection)) return std::nullopt;
  NSInteger s = oldSection - static_cast<NSInteger>(std::distance(deletedSections.begin(),
                                                                  deletedSections.lower_bound(oldSection)));
  // Insertions name positions after the batch and are visited in ascending order, each one at or
  // before the current spot pushing it down. Example: old section 2, deletions {0}, insertions {1,
  // 3}: 2 - 1 = 1, insertion 1 makes it 2, and insertion 3 lies past it, so the answer is 2.
  for (const NSInteger inserted : insertedSections)
    if (inserted <= s) ++s;
  return s;
}

std::optional<NSIndexPath> ListUpdate::newIndexPath(const NSIndexPath& old) const {
  const auto section = newSection(old.section);
  if (!section || deletedRows.count(old) || reloadedRows.count(old)) return std::nullopt;
  // Same scheme within the row's section: deletions are counted in the old section, insertions in
  // the new one. Example: old row 3 with (0,1) deleted and (0,0), (0,4) inserted: 3 - 1 = 2, (0,0)
  // makes it 3, and (0,4) lies past it, so the answer is 3.
  NSInteger row = old.row - deletedRowsBefore(old.section, old.row);
  const auto lo = insertedRows.lower_bound({*section, std::numeric_limits<NSInteger>::min()});
  const auto hi = insertedRows.lower_bound({*section + 1, std::numeric_limits<NSInteger>::min()});
  for (auto it = lo; it != hi; ++it)
    if (it->row <= row) ++row;
  return NSIndexPath{*section, row};
}

std::optional<std::string> ListUpdate::check(const std::vector<NSInteger>& before, const std::vector<NSInteger>& after,
                                             Words w) const {
  const auto oldSections = static_cast<NSInteger>(before.size());
  const auto newSections = static_cast<NSInteger>(after.size());
  // Section checks come before row checks, so each row check below can index `before` and `after`
  // by a section already known to be in range.
  for (const NSInteger s : deletedSections)
    if (s < 0 || s >= oldSections)
      return fmt::format("attempt to delete section {}, but there are only {} sections before the update", s,
                         oldSections);
  for (const NSInteger s : reloadedSections) {
    if (s < 0 || s >= oldSections)
      return fmt::format("attempt to reload section {}, but there are only {} sections before the update", s,
                         oldSections);
    if (deletedSections.count(s)) return fmt::format("attempt to delete and reload the same section ({})", s);
  }
  for (const NSInteger s : insertedSections)
    if (s < 0 || s >= newSections)
      return fmt::format("attempt to insert section {} but there are only {} sections after the update", s,
                         newSections);
  // Reloaded sections count as kept here; only deletions and insertions change the number.
  const auto expectedSections = oldSections - static_cast<NSInteger>(deletedSections.size()) +
                                static_cast<NSInteger>(insertedSections.size());
  if (newSections != expectedSections)
    return fmt::format(
        "Invalid update: invalid number of sections. The number of sections contained in the {0} after the update "
        "({1}) must be equal to the number of sections contained in the {0} before the update ({2}), plus or minus "
        "the number of sections inserted or deleted ({3} inserted, {4} deleted).",
        w.list, newSections, oldSections, insertedSections.size(), deletedSections.size());

  auto checkOld = [&](const std::set<NSIndexPath>& set, const char* verb) -> std::optional<std::string> {
    for (const auto& p : set) {
      if (p.section < 0 || p.section >= oldSections)
        return fmt::format("attempt to {} {} {} from section {}, but there are only {} sections before the update",
                           verb, w.row, p.row, p.section, oldSections);
      if (p.row < 0 || p.row >= before[static_cast<std::size_t>(p.section)])
        return fmt::format("attempt to {} {} {} from section {} which only contains {} {}s before the update", verb,
                           w.row, p.row, p.section, before[static_cast<std::size_t>(p.section)], w.row);
    }
    return std::nullopt;
  };
  if (auto e = checkOld(deletedRows, "delete")) return e;
  if (auto e = checkOld(reloadedRows, "reload")) return e;
  for (const auto& p : insertedRows) {
    if (p.section < 0 || p.section >= newSections)
      return fmt::format("attempt to insert {} {} into section {}, but there are only {} sections after the update",
                         w.row, p.row, p.section, newSections);
    if (p.row < 0 || p.row >= after[static_cast<std::size_t>(p.section)])
      return fmt::format("attempt to insert {0} {1} into section {2}, but there are only {3} {0}s in section {2} "
                         "after the update",
                         w.row, p.row, p.section, after[static_cast<std::size_t>(p.section)]);
  }
  // Only sections that survive with a new place are compared, so inserted and reloaded sections
  // may hold any number of rows. Example: before {3}, after {5}, one row inserted: 5 is not 3 - 0
  // + 1, so the message reports 1 inserted, 0 deleted.
  for (NSInteger o = 0; o < oldSections; ++o) {
    const auto t = newSection(o);
    if (!t) continue;
    const NSInteger deleted = rowsIn(deletedRows, o), inserted = rowsIn(insertedRows, *t);
    const NSInteger was = before[static_cast<std::size_t>(o)], now = after[static_cast<std::size_t>(*t)];
    if (now != was - deleted + inserted)
      return fmt::format(
          "Invalid update: invalid number of {1}s in section {2}. The number of {1}s contained in an existing "
          "section after the update ({3}) must be equal to the number of {1}s contained in that section before the "
          "update ({4}), plus or minus the number of {1}s inserted or deleted from that section ({5} inserted, {6} "
          "deleted).",
          w.list, w.row, *t, now, was, inserted, deleted);
  }
  return std::nullopt;
}
