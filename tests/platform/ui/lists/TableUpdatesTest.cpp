/*
 * Runs a list of update cases against a table view to check that row and section inserts, deletes
 * and reloads are validated against the data source's counts. For each case the model is set to
 * before, the table is laid out and the record of cell requests is cleared; then the model is
 * switched to after and the case's tell calls the table. Faults are matched by kind and message
 * fragment, and the visible rows and the rows asked for are compared with the case. A second test
 * checks that an insert above the selected row moves the selection with its row.
 */
#include <functional>

#include "ListTestSupport.h"

namespace {

using Names = std::vector<std::vector<std::string>>;

struct UpdateCase {
  const char* name;
  Names before;
  // What the model becomes (as app code changes its model first).
  Names after;
  // What the table is told.
  std::function<void(UITableView&)> tell;
  // Empty: consistent. Otherwise a piece of the fault's message.
  std::string fault;
  // The rows shown afterwards, in order.
  std::vector<std::string> shown;
  // The rows the data source was asked for afterwards.
  std::vector<std::string> asked;
};

// Reads names through the source's current sections, so paths recorded after the update are read
// against the after model.
std::vector<std::string> namesOf(const RowSource& source, const std::vector<NSIndexPath>& paths) {
  std::vector<std::string> out;
  for (const auto& p : paths) out.push_back(source.row(p).name);
  return out;
}

}  // namespace

TEST_F(ListTest, TableUpdatesAreCheckedAgainstTheDataSourceCounts) {
  using A = UITableViewRowAnimation;
  // In the consistent cases only rows new to the table are asked for: a delete asks for none, a
  // reload asks for the reloaded rows; every faulting case instead expects the whole after model
  // shown and asked for.
  const std::vector<UpdateCase> cases = {
      {"insert a row", {{"a", "b", "c"}}, {{"a", "x", "b", "c"}},
       [](UITableView& t) { t.insertRowsAtIndexPaths_withRowAnimation({{0, 1}}, A::Fade); }, "",
       {"a", "x", "b", "c"}, {"x"}},
      {"delete a row", {{"a", "b", "c"}}, {{"b", "c"}},
       [](UITableView& t) { t.deleteRowsAtIndexPaths_withRowAnimation({{0, 0}}, A::Fade); }, "", {"b", "c"}, {}},
      {"delete before and insert after, in one batch", {{"a", "b", "c"}}, {{"b", "c", "y"}},
       [](UITableView& t) {
         // Within one batch the delete uses the old index 0 and the insert the new index 2, so the
         // count checks as 3 - 1 + 1 = 3.
         t.beginUpdates();
         t.deleteRowsAtIndexPaths_withRowAnimation({{0, 0}}, A::Fade);
         t.insertRowsAtIndexPaths_withRowAnimation({{0, 2}}, A::Fade);
         t.endUpdates();
       },
       "", {"b", "c", "y"}, {"y"}},
      {"insert a section", {{"a"}, {"b"}}, {{"a"}, {"n1", "n2"}, {"b"}},
       [](UITableView& t) { t.insertSections_withRowAnimation({1}, A::Fade); }, "", {"a", "n1", "n2", "b"},
       {"n1", "n2"}},
      {"delete a section", {{"a"}, {"b", "c"}, {"d"}}, {{"a"}, {"d"}},
       [](UITableView& t) { t.deleteSections_withRowAnimation({1}, A::Fade); }, "", {"a", "d"}, {}},
      {"move a row between sections", {{"a", "b"}, {"c"}}, {{"a"}, {"b", "c"}},
       [](UITableView& t) {
         // A move is told as a delete from section 0 and an insert into section 1 in one batch:
         // section 0 goes 2 - 1 = 1, section 1 goes 1 + 1 = 2.
         t.beginUpdates();
         t.deleteRowsAtIndexPaths_withRowAnimation({{0, 1}}, A::Fade);
         t.insertRowsAtIndexPaths_withRowAnimation({{1, 0}}, A::Fade);
         t.endUpdates();
       },
       "", {"a", "b", "c"}, {"b"}},
      {"reload a row", {{"a", "b"}}, {{"a", "B"}},
       [](UITableView& t) { t.reloadRowsAtIndexPaths_withRowAnimation({{0, 1}}, A::None); }, "", {"a", "B"}, {"B"}},
      {"reload a section whose rows changed", {{"a"}, {"b"}}, {{"a"}, {"b", "b2", "b3"}},
       [](UITableView& t) { t.reloadSections_withRowAnimation({1}, A::None); }, "", {"a", "b", "b2", "b3"},
       {"b", "b2", "b3"}},
      {"an empty batch with unchanged counts", {{"a", "b"}}, {{"a", "b"}},
       [](UITableView& t) {
         // An empty batch still checks counts; here they match, so nothing faults and nothing is
         // asked for.
         t.beginUpdates();
         t.endUpdates();
       },
       "", {"a", "b"}, {}},
      {"two rows added, one told", {{"a", "b"}}, {{"a", "b", "c", "d"}},
       [](UITableView& t) { t.insertRowsAtIndexPaths_withRowAnimation({{0, 2}}, A::Fade); },
       "invalid number of rows in section 0. The number of rows contained in an existing section after the update "
       "(4) must be equal to the number of rows contained in that section before the update (2), plus or minus the "
       "number of rows inserted or deleted from that section (1 inserted, 0 deleted)",
       {"a", "b", "c", "d"}, {"a", "b", "c", "d"}},
      {"an insert the model does not have", {{"a", "b"}}, {{"a", "b"}},
       [](UITableView& t) { t.insertRowsAtIndexPaths_withRowAnimation({{0, 0}}, A::Fade); },
       "after the update (2) must be equal to the number of rows contained in that section before the update (2), "
       "plus or minus the number of rows inserted or deleted from that section (1 inserted, 0 deleted)",
       {"a", "b"}, {"a", "b"}},
      {"an insert past the end", {{"a", "b"}}, {{"a", "b", "c"}},
       [](UITableView& t) { t.insertRowsAtIndexPaths_withRowAnimation({{0, 3}}, A::Fade); },
       "attempt to insert row 3 into section 0, but there are only 3 rows in section 0 after the update", {"a", "b", "c"},
       {"a", "b", "c"}},
      {"deleting a row that is not there", {{"a", "b"}}, {{"a"}},
       [](UITableView& t) { t.deleteRowsAtIndexPaths_withRowAnimation({{0, 5}}, A::Fade); },
       "attempt to delete row 5 from section 0 which only contains 2 rows before the update", {"a"}, {"a"}},
      {"a section inserted into the table only", {{"a"}}, {{"a"}},
       [](UITableView& t) { t.insertSections_withRowAnimation({1}, A::Fade); },
       "attempt to insert section 1 but there are only 1 sections after the update", {"a"}, {"a"}},
      {"a section removed but not told", {{"a"}, {"b"}}, {{"a"}},
       [](UITableView& t) {
         // The same empty batch faults here, because the model dropped from 2 sections to 1 with
         // no section deleted.
         t.beginUpdates();
         t.endUpdates();
       },
       "invalid number of sections", {"a"}, {"a"}},
      {"a section deleted while another grew", {{"a"}, {"b"}, {"c"}}, {{"a"}, {"c", "c2"}},
       [](UITableView& t) { t.deleteSections_withRowAnimation({1}, A::Fade); },
       "invalid number of rows in section 1", {"a", "c", "c2"}, {"a", "c", "c2"}},
  };
  // Each case gets a new source and table, so faults and cell requests never carry over between
  // cases.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto source = std::make_shared<RowSource>();
    source->sections = RowSource::named(c.before);
    auto table = makeTable(source, CGRectMake(0, 0, 320, 568));
    // Laying out first makes the table load its before rows; clearing the request record then
    // leaves only requests caused by the update.
    table->layoutIfNeeded();
    source->cellRequests.clear();

    // The model changes before the table is told, the order the count check relies on.
    source->sections = RowSource::named(c.after);
    c.tell(*table);

    const auto faults = takeFaults();
    if (c.fault.empty()) {
      EXPECT_TRUE(faults.empty()) << (faults.empty() ? "" : faults[0].message);
    } else {
      // A faulting case must record exactly one InternalInconsistency fault whose message contains
      // the case's fragment.
      ASSERT_EQ(faults.size(), 1u);
      EXPECT_EQ(faults[0].kind, UIFaults::InternalInconsistency);
      EXPECT_NE(faults[0].message.find(c.fault), std::string::npos) << faults[0].message;
    }
    EXPECT_EQ(visibleNames(*table), c.shown);
    EXPECT_EQ(namesOf(*source, source->cellRequests), c.asked)
        << "a consistent update asks only for new rows; an inconsistent one reloads in full";
  }
}

TEST_F(ListTest, UpdatesKeepTheSelectionOnItsRow) {
  auto source = std::make_shared<RowSource>();
  source->sections = RowSource::named({{"a", "b", "c"}});
  auto table = makeTable(source, CGRectMake(0, 0, 320, 568));
  // Selecting c at {0, 2} and then inserting x at {0, 0} must move the selection to {0, 3}, where
  // c now sits, leaving the cell at row 0 unselected.
  table->selectRowAtIndexPath_animated_scrollPosition({0, 2}, false, UITableViewScrollPosition::None);
  source->sections = RowSource::named({{"x", "a", "b", "c"}});
  table->insertRowsAtIndexPaths_withRowAnimation({{0, 0}}, UITableViewRowAnimation::Fade);
  EXPECT_EQ(table->indexPathForSelectedRow(), NSIndexPath({0, 3}));
  EXPECT_TRUE(table->cellForRowAtIndexPath({0, 3})->isSelected());
  EXPECT_FALSE(table->cellForRowAtIndexPath({0, 0})->isSelected());
}
