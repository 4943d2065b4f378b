// The main-loop work of one scroll step on a 1,000-row table with rows of
// varying heights: the drag driver's delegate calls, the visible-window
// update (rows leaving give their cells back, rows entering are asked for and
// announced) and the layout of the cells on screen. "Drag" is a finger step,
// "Offset" a programmatic move followed by the layout pass.

#include <benchmark/benchmark.h>

#include <memory>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"

namespace {

class Rows : public UITableViewDataSource, public UITableViewDelegate {
 public:
  NSInteger tableView_numberOfRowsInSection(UITableView&, NSInteger) override { return 1000; }
  std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& table, const NSIndexPath& p) override {
    auto cell = table.dequeueReusableCellWithIdentifier_forIndexPath("row", p);
    cell->textLabel()->setText("row");
    return cell;
  }
  std::optional<CGFloat> tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath& p) override {
    return 30.0 + static_cast<CGFloat>(p.row % 7) * 10;
  }
};

struct Setup {
  std::shared_ptr<Rows> rows = std::make_shared<Rows>();
  std::shared_ptr<UITableView> table;
  Setup() {
    setMainThreadToCurrent();
    Clock::useManualClock();
    table = UITableView::initWithFrame_style(CGRectMake(0, 0, 320, 568), UITableViewStyle::Plain);
    table->registerClass_forCellReuseIdentifier(
        [](UITableViewCellStyle style, const std::string& id) { return UITableViewCell::initWithStyle_reuseIdentifier(style, id); },
        "row");
    table->setDataSource(rows);
    table->setDelegate(rows);
    table->layoutIfNeeded();
  }
  ~Setup() {
    RunLoopTesting::reset();
    Clock::useSystemClock();
  }
};

constexpr CGFloat kStep = 37;

void TableScrollStep_Drag(benchmark::State& state) {
  Setup s;
  const CGFloat bottom = s.table->maximumContentOffset().y;
  CGFloat y = 0;
  for (auto _ : state) {
    y = y + kStep > bottom ? 0 : y + kStep;
    s.table->scrollTo(CGPointMake(0, y));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(TableScrollStep_Drag);

void TableScrollStep_Offset(benchmark::State& state) {
  Setup s;
  const CGFloat bottom = s.table->maximumContentOffset().y;
  CGFloat y = 0;
  for (auto _ : state) {
    y = y + kStep > bottom ? 0 : y + kStep;
    s.table->setContentOffset(CGPointMake(0, y));
    s.table->layoutIfNeeded();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(TableScrollStep_Offset);

}  // namespace
