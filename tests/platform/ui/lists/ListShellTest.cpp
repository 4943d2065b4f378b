#include <sstream>

#include "ListTestSupport.h"
#include "platform/ui/DeviceShell.h"
#include "platform/ui/Refresh.h"

namespace {

class FeedScreen : public UIViewController {
 public:
  std::shared_ptr<RowSource> source = std::make_shared<RowSource>();
  std::shared_ptr<UITableView> table;
  int pulls = 0;
  int pushes = 0;

  void viewDidLoad() override {
    source->sections.emplace_back();
    for (int i = 0; i < 30; ++i) source->sections[0].push_back({"row " + std::to_string(i), 44});
    table = makeTable(source, view()->bounds());
    view()->addSubview(table);
    auto self = std::static_pointer_cast<FeedScreen>(shared_from_this());
    Refresh::addHeaderWithTarget_action(*table, self, &FeedScreen::PullDown);
    Refresh::addFooterWithTarget_action(*table, self, &FeedScreen::PushUp);
  }
  void PullDown() { ++pulls; }
  void PushUp() { ++pushes; }
};

}  // namespace

TEST_F(ListTest, DeviceShellScrollsPullsAndSelectsTheListOnScreen) {
  auto screen = std::make_shared<FeedScreen>();
  auto window = showWindow(screen);
  pump();
  std::istringstream in;
  std::ostringstream out;
  DeviceShell shell(in, out, false);

  shell.execute("scroll 100");
  EXPECT_EQ(screen->table->contentOffset().y, 100);
  EXPECT_NE(out.str().find("UITableView (0,0,320,568) offset=0,100"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("\"row 3\" row=0.3"), std::string::npos) << "the visible rows are on screen";

  shell.execute("select 25");
  EXPECT_EQ(screen->source->selectedRows, (std::vector<NSIndexPath>{{0, 25}})) << "scrolled into view, then tapped";
  shell.execute("pull down");
  EXPECT_EQ(screen->pulls, 1);
  EXPECT_TRUE(Refresh::isHeaderRefreshing(*screen->table));
  shell.execute("pull up");
  EXPECT_EQ(screen->pushes, 1);

  out.str("");
  shell.execute("select 1.0");
  shell.execute("scroll far");
  shell.execute("pull sideways");
  EXPECT_NE(out.str().find("! there is no row 1.0 a finger can reach"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("! scroll takes a number of points"), std::string::npos);
  EXPECT_NE(out.str().find("! pull down or pull up"), std::string::npos);
}
