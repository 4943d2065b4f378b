// A list whose content is shorter than itself, under a finger: a table
// bounces up and down as the phone's does (the content follows the finger
// past its edge and springs back, and the delegate hears the whole drag); a
// collection view stays still unless it always bounces up and down, and so
// does a table told not to bounce. The shell's strokes do the same, short of
// a pull, which starts the list's refresh.

#include <functional>
#include <sstream>

#include "ListTestSupport.h"
#include "platform/ui/DeviceShell.h"
#include "platform/ui/Finger.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UICollectionViewFlowLayout.h"

namespace ShortListBounce {

std::string offset(const UIScrollView& view) {
  return ScreenDump::formatNumber(view.contentOffset().x) + "," + ScreenDump::formatNumber(view.contentOffset().y);
}

// Three 44-point rows or items, and what the list told of its drags.
class ShortSource : public RowSource, public UICollectionViewDataSource, public UICollectionViewDelegate {
 public:
  std::vector<std::string> drags;

  ShortSource() { sections = named({{"一", "二", "三"}}); }

  NSInteger collectionView_numberOfItemsInSection(UICollectionView&, NSInteger) override { return 3; }
  std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(UICollectionView& view,
                                                                              const NSIndexPath& p) override {
    return view.dequeueReusableCellWithReuseIdentifier_forIndexPath("item", p);
  }

  void scrollViewDidScroll(UIScrollView& s) override { drags.push_back("scroll " + offset(s)); }
  void scrollViewWillBeginDragging(UIScrollView&) override { drags.push_back("beginDrag"); }
  void scrollViewDidEndDragging_willDecelerate(UIScrollView&, bool decelerate) override {
    drags.push_back(decelerate ? "didEndDrag decelerate" : "didEndDrag");
  }
  void scrollViewWillBeginDecelerating(UIScrollView&) override { drags.push_back("beginDecelerate"); }
  void scrollViewDidEndDecelerating(UIScrollView& s) override { drags.push_back("rest " + offset(s)); }
};

enum class Kind { Table, Collection };

// The list fills the screen; its source is kept here (lists hold theirs weakly).
class ShortListScreen : public UIViewController {
 public:
  ShortListScreen(Kind kind, std::function<void(UIScrollView&)> setUp) : kind_(kind), setUp_(std::move(setUp)) {}
  std::shared_ptr<ShortSource> source = std::make_shared<ShortSource>();
  std::shared_ptr<UIScrollView> list;

  void viewDidLoad() override {
    if (kind_ == Kind::Table) {
      list = makeTable(source, view()->bounds());
    } else {
      auto layout = std::make_shared<UICollectionViewFlowLayout>();
      layout->setItemSize(CGSizeMake(300, 44));
      auto grid = UICollectionView::initWithFrame_collectionViewLayout(view()->bounds(), layout);
      grid->registerClass_forCellWithReuseIdentifier<UICollectionViewCell>("item");
      grid->setDataSource(source);
      grid->setDelegate(source);
      list = grid;
    }
    if (setUp_) setUp_(*list);
    view()->addSubview(list);
  }

 private:
  Kind kind_;
  std::function<void(UIScrollView&)> setUp_;
};

class ShortListBounceTest : public ListTest {
 protected:
  std::shared_ptr<ShortListScreen> show(Kind kind, std::function<void(UIScrollView&)> setUp = nullptr) {
    auto screen = std::make_shared<ShortListScreen>(kind, std::move(setUp));
    window_ = showWindow(screen);
    pump();
    window_->layoutIfNeeded();
    return screen;
  }
  std::shared_ptr<UIWindow> window_;
};

// What a stroke of `by` points that springs back tells the delegate.
std::vector<std::string> bounced(int by) {
  return {"beginDrag",           "scroll 0," + std::to_string(by), "didEndDrag decelerate", "beginDecelerate",
          "scroll 0,0",          "rest 0,0"};
}

TEST_F(ShortListBounceTest, AShortTableBouncesUnderAFingerAndAShortCollectionViewDoesNotUnlessToldTo) {
  const struct {
    const char* what;
    Kind kind;
    std::function<void(UIScrollView&)> setUp;
    bool bounces;
  } cases[] = {
      {"a table", Kind::Table, nullptr, true},
      {"a table that does not bounce", Kind::Table, [](UIScrollView& s) { s.setBounces(false); }, false},
      {"a table told not to bounce up and down", Kind::Table,
       [](UIScrollView& s) { s.setAlwaysBounceVertical(false); }, false},
      {"a table that does not scroll", Kind::Table, [](UIScrollView& s) { s.setScrollEnabled(false); }, false},
      {"a collection view", Kind::Collection, nullptr, false},
      {"a collection view that always bounces up and down", Kind::Collection,
       [](UIScrollView& s) { s.setAlwaysBounceVertical(true); }, true},
      {"a collection view that always bounces, but not at all", Kind::Collection,
       [](UIScrollView& s) {
         s.setAlwaysBounceVertical(true);
         s.setBounces(false);
       },
       false},
  };
  for (const auto& c : cases) {
    for (const int by : {80, -80}) {
      SCOPED_TRACE(std::string(c.what) + (by > 0 ? ", pulled down" : ", pushed up"));
      const auto screen = show(c.kind, c.setUp);
      const auto& list = screen->list;
      ASSERT_LE(list->maximumContentOffset().y, list->minimumContentOffset().y) << "all it holds shows";
      CGPoint from;
      ASSERT_TRUE(Finger::touchPoint(list, from));

      const auto moved = Finger::drag(from, CGPointMake(from.x, from.y + by), window_);

      EXPECT_EQ(moved, c.bounces ? list : nullptr);
      EXPECT_EQ(screen->source->drags, c.bounces ? bounced(-by) : std::vector<std::string>{});
      EXPECT_EQ(list->contentOffset(), CGPointZero) << "it springs back";
      EXPECT_FALSE(list->isDragging() || list->isDecelerating());
    }
  }
}

TEST_F(ShortListBounceTest, TheShellsStrokesBounceAShortTableShortOfAPullAndLeaveACollectionViewStill) {
  for (const Kind kind : {Kind::Table, Kind::Collection}) {
    SCOPED_TRACE(kind == Kind::Table ? "table" : "collection view");
    const auto screen = show(kind);
    int refreshes = 0, loads = 0;
    Refresh::addHeaderWithCallback(*screen->list, screen, [&refreshes] { ++refreshes; });
    Refresh::addFooterWithCallback(*screen->list, screen, [&loads] { ++loads; });
    std::istringstream in;
    std::ostringstream out;
    DeviceShell shell(in, out, false);

    const struct {
      const char* command;
      int by;  // how far past its edge the content goes before it springs back
    } strokes[] = {{"scroll -50", -25}, {"swipe down", -25}, {"scroll 300", 25}, {"swipe up", 25}, {"scroll -10", -5}};
    for (const auto& s : strokes) {
      SCOPED_TRACE(s.command);
      screen->source->drags.clear();
      shell.execute(s.command);
      RunLoopTesting::runUntilIdle();
      EXPECT_EQ(screen->source->drags, kind == Kind::Table ? bounced(s.by) : std::vector<std::string>{});
      EXPECT_EQ(screen->list->contentOffset(), CGPointZero);
    }
    EXPECT_EQ(refreshes + loads, 0) << "a stroke is no pull";
    EXPECT_EQ(out.str().find("! "), std::string::npos) << out.str();
  }
}

}  // namespace ShortListBounce
