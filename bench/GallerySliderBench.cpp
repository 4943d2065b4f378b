// One scroll step of the activity gallery: the layout pass at the new offset
// (tile frames, effects on the tiles on screen, poster parallax) and the
// tiles entering and leaving, for lists of 10 to 1,000 activities.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/activities/GalleryTileFilling.h"
#include "app/activities/GalleryTileOwner.h"
#include "app/activities/ZZGallerySliderCell.h"
#include "app/activities/ZZGallerySliderLayout.h"
#include "app/base/model/HuoDongObject.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UICollectionViewDelegateFlowLayout.h"

namespace {

// Data source and delegate for the gallery. Item 0 is a front tile with no activity, and item k >
// 0 shows list[k - 1]. It hands itself to each tile as owner through shared_from_this, so it must
// be owned by a shared_ptr, as at 436.
class Activities : public GalleryTileOwner,
                   public UICollectionViewDataSource,
                   public UICollectionViewDelegateFlowLayout,
                   public std::enable_shared_from_this<Activities> {
 public:
  explicit Activities(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      auto a = HuoDongObject::init();
      a->activity_id = std::to_string(i + 1);
      a->title = "活动";
      a->joinedNumber = "60";
      a->self_activityRelationship = ActivityRelationshipNotJoined;
      a->time_status = 1;
      list.push_back(a);
    }
  }
  NSInteger collectionView_numberOfItemsInSection(UICollectionView&, NSInteger) override {
    // The extra one counts the front tile.
    return static_cast<NSInteger>(list.size()) + 1;
  }
  std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(UICollectionView& view,
                                                                              const NSIndexPath& path) override {
    auto tile =
        std::static_pointer_cast<ZZGallerySliderCell>(view.dequeueReusableCellWithReuseIdentifier_forIndexPath("CELL", path));
    const auto item = static_cast<NSUInteger>(path.row);
    // The front tile gets a null activity; every other tile gets its list entry.
    GalleryTileFilling::fillTile(*tile, item, item == 0 ? nullptr : list[item - 1], shared_from_this());
    return tile;
  }
  std::optional<CGSize> collectionView_layout_sizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&,
                                                                     const NSIndexPath& path) override {
    // Row 0 is given zero height, row 1 is 240 high and every other row 100.
    return CGSizeMake(320, path.row == 0 ? 0 : path.row == 1 ? 240 : 100);
  }
  void joinedGame(UIButton&) override {}
  void publishingImage(UIButton&) override {}
  void push(UIButton&) override {}

  std::vector<std::shared_ptr<HuoDongObject>> list;
};

void GallerySliderScrollStep(benchmark::State& state) {
  setMainThreadToCurrent();
  Clock::useManualClock();
  // The front tile logs each time it is filled.
  const Log::Level was = Log::level();
  // Kept at Warn for the run so the front tile's log lines don't land in the timing; restored at
  // 455.
  Log::setLevel(Log::Level::Warn);
  {
    const auto count = static_cast<std::size_t>(state.range(0));
    auto activities = std::make_shared<Activities>(count);
    auto layout = ZZGallerySliderLayout::init();
    auto gallery = UICollectionView::initWithFrame_collectionViewLayout(CGRectMake(0, 0, 320, 504), layout);
    gallery->registerClass_forCellWithReuseIdentifier<ZZGallerySliderCell>("CELL");
    gallery->setDataSource(activities);
    gallery->setDelegate(activities);
    layout->setContentSize(count);
    gallery->layoutIfNeeded();
    // The offset climbs by 23 per step and starts over at 0 past the last tile. For 10 activities,
    // last is 1530: after 66 steps y is 1518, and the next step, 1541, would pass it, so y returns
    // to 0.
    const CGFloat last = static_cast<CGFloat>(count - 1) * 170;
    CGFloat y = 0;
    for (auto _ : state) {
      y = y + 23 > last ? 0 : y + 23;
      gallery->setContentOffset(CGPointMake(0, y));
      gallery->layoutIfNeeded();
    }
    // One item per scroll step, so the rate reads as steps per second.
    state.SetItemsProcessed(state.iterations());
  }
  // Runs after the inner scope has destroyed the gallery and its data source, then undoes the
  // setup of 429–430.
  RunLoopTesting::reset();
  Clock::useSystemClock();
  Log::setLevel(was);
}
BENCHMARK(GallerySliderScrollStep)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace
