/*
 * Tests collection views fed by ItemSource, a data source and flow-layout delegate that gives
 * per-section item sizes and an optional header size, and logs each index path the view requests,
 * displays or selects. makeCollection joins a view to a source and a layout, with "item" cells and
 * "header" supplementary views registered. The tests check flow-layout frames and content sizes,
 * that scrolling creates only visible cells and each only once, and a custom layout that scales
 * items by their distance from the centre and snaps a release to an item. They also check that a
 * batch update the source does not match is reported and replaced by a full reload.
 */
#include <cmath>

#include "../text/TextTestSupport.h"
#include "ListTestSupport.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UICollectionViewDelegateFlowLayout.h"
#include "platform/ui/UICollectionViewFlowLayout.h"

namespace {

class ItemCell : public UICollectionViewCell {
 public:
  // Factory registered for "item"; it calls contentView() once before returning the cell.
  static std::shared_ptr<ItemCell> initWithFrame(const CGRect& frame) {
    auto cell = std::make_shared<ItemCell>(frame);
    cell->contentView();
    return cell;
  }
  using UICollectionViewCell::UICollectionViewCell;
};

// Items of given sizes per section; records the view's calls.
class ItemSource : public UICollectionViewDataSource, public UICollectionViewDelegateFlowLayout {
 public:
  // sections[s][r] is the size of item r in section s, and the section and item counts are read
  // from it too, so a test changes it before telling the view about an update.
  std::vector<std::vector<CGSize>> sections;
  // When empty, no header size is given, and the first flow case expects items to start at y 0.
  std::optional<CGSize> header;
  std::vector<NSIndexPath> requested;
  std::vector<NSIndexPath> displayed;
  std::vector<NSIndexPath> selected;

  std::optional<NSInteger> numberOfSectionsInCollectionView(UICollectionView&) override {
    return static_cast<NSInteger>(sections.size());
  }
  NSInteger collectionView_numberOfItemsInSection(UICollectionView&, NSInteger s) override {
    // at() throws std::out_of_range for a section index past the end of sections.
    return static_cast<NSInteger>(sections.at(static_cast<std::size_t>(s)).size());
  }
  std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(UICollectionView& cv,
                                                                              const NSIndexPath& p) override {
    requested.push_back(p);
    return cv.dequeueReusableCellWithReuseIdentifier_forIndexPath("item", p);
  }
  std::shared_ptr<UICollectionReusableView> collectionView_viewForSupplementaryElementOfKind_atIndexPath(
      UICollectionView& cv, const std::string& kind, const NSIndexPath& p) override {
    return cv.dequeueReusableSupplementaryViewOfKind_withReuseIdentifier_forIndexPath(kind, "header", p);
  }
  std::optional<CGSize> collectionView_layout_sizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&,
                                                                     const NSIndexPath& p) override {
    return sections.at(static_cast<std::size_t>(p.section)).at(static_cast<std::size_t>(p.row));
  }
  std::optional<CGSize> collectionView_layout_referenceSizeForHeaderInSection(UICollectionView&,
                                                                              UICollectionViewLayout&,
                                                                              NSInteger) override {
    return header;
  }
  void collectionView_willDisplayCell_forItemAtIndexPath(UICollectionView&, const std::shared_ptr<UICollectionViewCell>&,
                                                         const NSIndexPath& p) override {
    displayed.push_back(p);
  }
  void collectionView_didSelectItemAtIndexPath(UICollectionView&, const NSIndexPath& p) override {
    selected.push_back(p);
  }
};

// Each test builds its view here, with the source as both data source and delegate.
std::shared_ptr<UICollectionView> makeCollection(const std::shared_ptr<ItemSource>& source,
                                                 const std::shared_ptr<UICollectionViewLayout>& layout, CGRect frame) {
  auto cv = UICollectionView::initWithFrame_collectionViewLayout(frame, layout);
  cv->registerClass_forCellWithReuseIdentifier<ItemCell>("item");
  cv->registerClass_forSupplementaryViewOfKind_withReuseIdentifier(
      [](const CGRect& f) { return UICollectionReusableView::initWithFrame(f); }, UICollectionElementKindSectionHeader,
      "header");
  cv->setDataSource(source);
  cv->setDelegate(source);
  return cv;
}

std::vector<CGSize> repeated(int n, CGSize size) { return std::vector<CGSize>(static_cast<std::size_t>(n), size); }

// A horizontal strip of 100-point items, 110 apart, the first centred at offset 0,
// each scaled down by its distance from the centre of the window (to half at
// 220 points and beyond), nearer items on top; a release snaps to an item.
class CentreScaleLayout : public UICollectionViewFlowLayout {
 public:
  // Insets of 110 on each side place item 0's centre at 110 + 50 = 160, the middle of a 320-wide
  // view at offset 0; items are 100 wide with 10 between them, so item i's centre is at 160 +
  // 110i.
  CentreScaleLayout() {
    setScrollDirection(UICollectionViewScrollDirection::Horizontal);
    setItemSize(CGSizeMake(100, 100));
    setMinimumLineSpacing(10);
    setSectionInset(UIEdgeInsetsMake(0, 110, 0, 110));
  }
  // Returning true lays the items out again on every scroll, so each scale follows the current
  // offset.
  bool shouldInvalidateLayoutForBoundsChange(const CGRect&) override { return true; }
  std::vector<Attributes> layoutAttributesForElementsInRect(const CGRect& rect) override {
    auto all = UICollectionViewFlowLayout::layoutAttributesForElementsInRect(rect);
    const auto cv = collectionView();
    // The view's horizontal centre in content coordinates, e.g. 55 + 160 = 215 at offset 55.
    const CGFloat centre = cv->contentOffset().x + cv->bounds().size.width / 2;
    for (auto& a : all) {
      const CGFloat distance = std::fabs(a->center().x - centre);
      // The scale falls by half over 220 points: distance 55 gives 1 − 0.25 × 0.5 = 0.875, 110
      // gives 0.75, and 220 or more gives 0.5.
      const CGFloat scale = 1 - std::min<CGFloat>(distance / 220, 1) * 0.5;
      a->setTransform3D(CATransform3DMakeScale(scale, scale, 1));
      // Nearer items get a higher z-index; two items at the same distance get equal values.
      a->setZIndex(static_cast<NSInteger>(std::lround(1000 - distance)));
    }
    return all;
  }
  CGPoint targetContentOffsetForProposedContentOffset_withScrollingVelocity(CGPoint proposed, CGPoint) override {
    // Rounds the proposed offset to the nearest multiple of 110, so one item's centre ends at the
    // view's centre: 130 becomes 110, 170 becomes 220.
    return CGPointMake(std::round(proposed.x / 110) * 110, proposed.y);
  }
};

}  // namespace

TEST_F(ListTest, FlowLayoutPlacesItemsInLines) {
  struct Case {
    const char* name;
    UICollectionViewScrollDirection direction;
    std::vector<CGSize> items;
    std::optional<CGSize> header;
    UIEdgeInsets inset;
    std::vector<CGRect> frames;
    CGSize content;
  };
  const CGSize photo{100, 100};
  // Traced in a 320-wide view: three 100-wide items leave 20 spare, split over two gaps, so x is
  // 0, 110 and 220, and rows are 110 apart, giving a height of 210. With a 30 header and insets
  // (5,10,5,10), the items start at y 30 + 5 = 35 and x 10, and the height is 30 + 5 + 100 + 5 =
  // 140. In the stacked case the y values are 0, 0 + 10, then 10 + 240 + 10 = 260.
  const std::vector<Case> cases = {
      {"full lines spread their spare room, the last keeps the minimum spacing",
       UICollectionViewScrollDirection::Vertical, repeated(5, photo), std::nullopt, {},
       {{{0, 0}, photo}, {{110, 0}, photo}, {{220, 0}, photo}, {{0, 110}, photo}, {{110, 110}, photo}}, {320, 210}},
      {"insets and a header", UICollectionViewScrollDirection::Vertical, repeated(2, photo), CGSize{0, 30},
       {5, 10, 5, 10}, {{{10, 35}, photo}, {{120, 35}, photo}}, {320, 140}},
      {"items centred across their line", UICollectionViewScrollDirection::Vertical,
       {{100, 40}, {100, 100}, {100, 0}}, std::nullopt, {}, {{{0, 30}, {100, 40}}, {{110, 0}, photo}, {{220, 50}, {100, 0}}},
       {320, 100}},
      {"zero-high items stack without room", UICollectionViewScrollDirection::Vertical, {{320, 0}, {320, 240}, {320, 100}},
       std::nullopt, {}, {{{0, 0}, {320, 0}}, {{0, 10}, {320, 240}}, {{0, 260}, {320, 100}}}, {320, 360}},
      {"sideways: columns filled top to bottom", UICollectionViewScrollDirection::Horizontal, repeated(5, photo),
       std::nullopt, {}, {{{0, 0}, photo}, {{0, 140}, photo}, {{110, 0}, photo}, {{110, 140}, photo}, {{220, 0}, photo}},
       {320, 240}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto source = std::make_shared<ItemSource>();
    source->sections = {c.items};
    source->header = c.header;
    auto layout = UICollectionViewFlowLayout::init();
    layout->setScrollDirection(c.direction);
    layout->setSectionInset(c.inset);
    // In the sideways case a 240-high column holds two 100-high items, and its 40 spare points go
    // into the one gap, so y is 0 and 140.
    auto cv = makeCollection(source, layout, CGRectMake(0, 0, 320, 240));
    cv->layoutIfNeeded();
    for (std::size_t i = 0; i < c.frames.size(); ++i)
      EXPECT_EQ(cv->layoutAttributesForItemAtIndexPath({0, static_cast<NSInteger>(i)})->frame(), c.frames[i]) << i;
    EXPECT_EQ(cv->contentSize(), c.content);
  }
}

TEST_F(ListTest, CollectionRealisesOnlyItemsInTheVisibleRectAndReusesThem) {
  auto source = std::make_shared<ItemSource>();
  source->sections = {repeated(300, {100, 100})};
  source->header = CGSize{0, 30};
  auto cv = makeCollection(source, UICollectionViewFlowLayout::init(), CGRectMake(0, 0, 320, 240));
  cv->layoutIfNeeded();
  // Header 30 high, then rows of three at 30, 140, 250 (the third row starts past 240).
  EXPECT_EQ(cv->indexPathsForVisibleItems().size(), 6u);
  ASSERT_TRUE(cv->supplementaryViewForElementKind_atIndexPath(UICollectionElementKindSectionHeader, {0, 0}));
  // Forty steps of 55 points carry the view to 2200, past the header, and each row enters the
  // visible rect once on the way.
  for (int step = 1; step <= 40; ++step) cv->scrollTo(CGPointMake(0, step * 55.0));
  EXPECT_FALSE(cv->supplementaryViewForElementKind_atIndexPath(UICollectionElementKindSectionHeader, {0, 0}));
  // Each index path must have been requested only once: a cell is asked for when its item first
  // enters the rect, never again while it stays there.
  std::map<NSIndexPath, int> asked;
  for (const auto& p : source->requested) ++asked[p];
  for (const auto& [p, n] : asked) EXPECT_EQ(n, 1) << "item " << p.description() << " entered once";
  EXPECT_EQ(source->displayed.size(), source->requested.size());
  // Twelve is four rows of three, the most a 240-high rect can touch with rows 110 apart.
  EXPECT_LE(cv->subviews().size(), 12u) << "cells that left the rect were taken off";
}

TEST_F(ListTest, CustomLayoutScalesByDistanceFromTheCentre) {
  auto source = std::make_shared<ItemSource>();
  source->sections = {repeated(10, {100, 100})};
  auto layout = std::make_shared<CentreScaleLayout>();
  auto cv = makeCollection(source, layout, CGRectMake(0, 0, 320, 100));
  struct Expect {
    NSInteger item;
    CGFloat scale;
  };
  struct Offset {
    CGFloat x;
    std::vector<Expect> items;  // the items on screen
    NSInteger top;              // the one on top
  };
  // At offset 55 the centre is at 215: items 0 and 1 (centres 160 and 270) are both 55 away,
  // giving 0.875, and item 2 at 380 is 165 away, giving 1 − 0.75 × 0.5 = 0.625.
  const Offset offsets[] = {
      {0, {{0, 1}, {1, 0.75}}, 0},
      {55, {{0, 0.875}, {1, 0.875}, {2, 0.625}}, 1},  // a tie: the later item lies on top
      {110, {{0, 0.75}, {1, 1}, {2, 0.75}}, 1},
  };
  for (const auto& o : offsets) {
    SCOPED_TRACE(o.x);
    cv->setContentOffset(CGPointMake(o.x, 0));
    EXPECT_EQ(cv->indexPathsForVisibleItems().size(), o.items.size());
    for (const auto& e : o.items) {
      auto cell = cv->cellForItemAtIndexPath({0, e.item});
      ASSERT_TRUE(cell) << "item " << e.item << " is on screen";
      EXPECT_DOUBLE_EQ(cell->layer()->transform().m11, e.scale) << "item " << e.item;
      // The centre stays at its unscaled place, 160 + 110i, so the scale changes only the
      // transform.
      EXPECT_EQ(cell->center(), CGPointMake(160 + 110 * e.item, 50));
    }
    // The last subview is checked as the one lying on top.
    auto topmost = std::dynamic_pointer_cast<UICollectionViewCell>(cv->subviews().back());
    ASSERT_TRUE(topmost);
    EXPECT_EQ(cv->indexPathForCell(*topmost)->row, o.top);
  }
}

TEST_F(ListTest, CustomLayoutSnapsAReleaseToAnItem) {
  auto source = std::make_shared<ItemSource>();
  source->sections = {repeated(10, {100, 100})};
  auto cv = makeCollection(source, std::make_shared<CentreScaleLayout>(), CGRectMake(0, 0, 320, 100));
  cv->layoutIfNeeded();
  struct Case {
    CGFloat to;
    CGFloat velocity;
    CGFloat rest;
  };
  // Velocity 0.2 pt/ms at the normal rate glides 99.8 points before the snap.
  const Case cases[] = {{130, 0, 110}, {170, 0, 220}, {130, 0.2, 220}, {500, -0.2, 440}};
  for (const auto& c : cases) {
    cv->setContentOffset(CGPointZero);
    cv->drag(CGPointMake(c.to, 0), CGPointMake(c.velocity, 0));
    EXPECT_EQ(cv->contentOffset().x, c.rest) << "released at " << c.to << " with " << c.velocity;
    // The item snapped to lies at the centre, so its scale is exactly 1.
    EXPECT_DOUBLE_EQ(cv->cellForItemAtIndexPath({0, static_cast<NSInteger>(c.rest / 110)})->layer()->transform().m11, 1);
  }
}

TEST_F(ListTest, CollectionUpdatesAreCheckedAndTappingSelects) {
  auto source = std::make_shared<ItemSource>();
  source->sections = {repeated(3, {100, 100})};
  auto cv = makeCollection(source, UICollectionViewFlowLayout::init(), CGRectMake(0, 0, 320, 480));
  cv->layoutIfNeeded();
  source->requested.clear();
  source->sections[0].push_back({100, 100});
  // The source already holds the fourth item, so the insert requests only {0, 3} and raises no
  // fault.
  cv->insertItemsAtIndexPaths({{0, 3}});
  EXPECT_EQ(source->requested, (std::vector<NSIndexPath>{{0, 3}}));
  EXPECT_TRUE(takeFaults().empty());

  // The source now has two sections, but the batch inserts only an item into section 0, so the
  // counts disagree: one fault is expected, the view reloads in full, and the completion is called
  // with true only on the next turn, after pump.
  source->sections.push_back(repeated(1, {100, 100}));
  bool completed = false;
  cv->performBatchUpdates_completion([&] { cv->insertItemsAtIndexPaths({{0, 0}}); },
                                     [&](bool finished) { completed = finished; });
  const auto faults = takeFaults();
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].message.find("invalid number of sections"), std::string::npos) << faults[0].message;
  EXPECT_EQ(cv->numberOfSections(), 2) << "reloaded in full instead";
  EXPECT_FALSE(completed);
  pump();
  EXPECT_TRUE(completed);

  ASSERT_TRUE(cv->tapItemAtIndexPath({0, 1}));
  EXPECT_EQ(source->selected, (std::vector<NSIndexPath>{{0, 1}}));
  EXPECT_EQ(cv->indexPathsForSelectedItems(), (std::vector<NSIndexPath>{{0, 1}}));
  // With multiple selection on, a tap toggles: item 2 is added, and item 1, already selected, is
  // removed.
  cv->setAllowsMultipleSelection(true);
  cv->tapItemAtIndexPath({0, 2});
  cv->tapItemAtIndexPath({0, 1});
  EXPECT_EQ(cv->indexPathsForSelectedItems(), (std::vector<NSIndexPath>{{0, 2}})) << "a second tap deselects";
}
