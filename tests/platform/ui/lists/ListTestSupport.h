#pragma once
// Shared set-up of the list and layout tests: a table data source over named rows that
// records what the table asks; a cell class that counts its reuse.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "../UITestSupport.h"
#include "platform/ui/UIFaults.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"

inline void PrintTo(const NSIndexPath& p, std::ostream* out) { *out << p.description(); }
inline void PrintTo(const CGPoint& p, std::ostream* out) { *out << "(" << p.x << ", " << p.y << ")"; }

// The UI fixture collects faults, and one a test did not take fails it.
class ListTest : public UITest {
 protected:
  // The faults the test provoked (it takes them, so they do not fail it).
  static std::vector<UIFaults::Fault> takeFaults() { return UIFaults::take(); }
};

// A cell that counts how often it was handed out again.
class CountingCell : public UITableViewCell {
 public:
  static std::shared_ptr<CountingCell> initWithStyle_reuseIdentifier(UITableViewCellStyle style, const std::string& id) {
    auto cell = std::make_shared<CountingCell>(style, id);
    cell->contentView();
    ++made;
    return cell;
  }
  using UITableViewCell::UITableViewCell;
  void prepareForReuse() override { ++reused; }

  static inline int made = 0;
  static inline int reused = 0;
};

// Sections of named rows with their heights; records the table's calls.
class RowSource : public UITableViewDataSource, public UITableViewDelegate {
 public:
  struct Row {
    std::string name;
    CGFloat height = 44;
  };
  std::vector<std::vector<Row>> sections;
  std::vector<NSIndexPath> cellRequests;
  std::vector<NSIndexPath> displayed;
  std::vector<NSIndexPath> selectedRows;
  std::vector<std::string> calls;

  static std::vector<std::vector<Row>> named(const std::vector<std::vector<std::string>>& names) {
    std::vector<std::vector<Row>> out;
    for (const auto& s : names) {
      out.emplace_back();
      for (const auto& n : s) out.back().push_back({n, 44});
    }
    return out;
  }

  std::optional<NSInteger> numberOfSectionsInTableView(UITableView&) override {
    return static_cast<NSInteger>(sections.size());
  }
  NSInteger tableView_numberOfRowsInSection(UITableView&, NSInteger s) override {
    return static_cast<NSInteger>(sections.at(static_cast<std::size_t>(s)).size());
  }
  std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& table, const NSIndexPath& p) override {
    cellRequests.push_back(p);
    auto cell = table.dequeueReusableCellWithIdentifier_forIndexPath("row", p);
    cell->textLabel()->setText(row(p).name);
    return cell;
  }
  std::optional<CGFloat> tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath& p) override {
    return row(p).height;
  }
  void tableView_willDisplayCell_forRowAtIndexPath(UITableView&, const std::shared_ptr<UITableViewCell>&,
                                                   const NSIndexPath& p) override {
    displayed.push_back(p);
  }
  void tableView_didSelectRowAtIndexPath(UITableView&, const NSIndexPath& p) override {
    selectedRows.push_back(p);
    calls.push_back("select " + p.description());
  }
  void tableView_didDeselectRowAtIndexPath(UITableView&, const NSIndexPath& p) override {
    calls.push_back("deselect " + p.description());
  }

  const Row& row(const NSIndexPath& p) const {
    return sections.at(static_cast<std::size_t>(p.section)).at(static_cast<std::size_t>(p.row));
  }
};

// A table showing `source`, its cells counted.
inline std::shared_ptr<UITableView> makeTable(const std::shared_ptr<RowSource>& source, CGRect frame,
                                              UITableViewStyle style = UITableViewStyle::Plain) {
  auto table = UITableView::initWithFrame_style(frame, style);
  table->registerClass_forCellReuseIdentifier<CountingCell>("row");
  table->setDataSource(source);
  table->setDelegate(source);
  CountingCell::made = 0;
  CountingCell::reused = 0;
  return table;
}

// The names the visible cells show, top to bottom.
inline std::vector<std::string> visibleNames(UITableView& table) {
  std::vector<std::string> names;
  for (const auto& cell : table.visibleCells()) names.push_back(cell->textLabel()->text());
  return names;
}
