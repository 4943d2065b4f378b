// The gallery's geometry, tile effects, parallax and snapping, driven through
// a real collection view whose cells are the gallery's tiles.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/DigButton.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "tests/app/activities/GalleryTestSupport.h"

namespace {

// Exercises ZZGallerySliderLayout through a real collection view set up by GalleryTest, whose
// cells are ZZGallerySliderCell tiles 320 wide on a 568-high screen. In the cases checked, each
// scroll runs a pass in which one tile lies in front at its full 240 height: the tile at offset /
// 170 rounded down, plus one. The next tile grows from 100 toward 240 as the offset crosses its
// 170-point pitch, and the tiles after it follow at 100. The same pass sets each visible tile's
// veil, date alpha, scale and poster parallax, and reports the offset to the head delegate. On
// release the layout picks a target on a multiple of 170, from 0 up to (count − 1) × 170. Placed
// holds an item's expected frame and zIndex.
struct Placed {
  NSInteger item;
  CGRect frame;
  NSInteger z;
};

class ZZGallerySliderLayoutTest : public GalleryTest {
 protected:
  // The item's attributes from the last pass at the gallery's offset.
  UICollectionViewLayout::Attributes attributesOf(NSInteger item) {
    // Asks the layout afresh for the attributes in the visible rect at the current offset and
    // returns the first one with the item's row; an item outside that rect gives nullptr.
    for (const auto& a : layout->layoutAttributesForElementsInRect(gallery->bounds()))
      if (a->indexPath().row == item) return a;
    return nullptr;
  }
  // m11 equals the factor of a pure scale transform, which is what the tests compare it with.
  static CGFloat scaleOf(UIView& view) { return view.layer()->transform().m11; }
};

class RecordingHead : public ZZGallerySliderLayoutDelegate {
 public:
  // Keeps every offset the layout reports, in order.
  void setEffectOfHead(double offset) override { offsets.push_back(offset); }
  std::vector<double> offsets;
};

TEST_F(ZZGallerySliderLayoutTest, TilesStackAtThePitchAndTheNextOneGrowsWithTheOffset) {
  showGallery(6);
  const CGFloat W = 320;
  struct Case {
    CGFloat offset;
    std::vector<Placed> placed;
  };
  // For 425: 425 / 170 = 2.5, so item 3 is in front at 2 × 170 = 340. Item 4, half way, has grown
  // to 170 and sits at 340 + 240 − 35 = 545, with item 5 right after it at 715. The next tile has
  // zIndex 2, above the front's 1, and the rest have 0.
  const std::vector<Case> cases = {
      {0, {{0, CGRectMake(0, -170, W, 240), 0}, {1, CGRectMake(0, 0, W, 240), 1},
           {2, CGRectMake(0, 240, W, 100), 2}, {3, CGRectMake(0, 340, W, 100), 0}}},
      // Half way: the next tile has grown by 70 and moved up by 35.
      {85, {{1, CGRectMake(0, 0, W, 240), 1}, {2, CGRectMake(0, 205, W, 170), 2},
            {3, CGRectMake(0, 375, W, 100), 0}}},
      {170, {{1, CGRectMake(0, 0, W, 240), 0}, {2, CGRectMake(0, 170, W, 240), 1},
             {3, CGRectMake(0, 410, W, 100), 2}, {4, CGRectMake(0, 510, W, 100), 0}}},
      // A hair below a multiple of 170 is that multiple in single precision:
      // the second tile is in front, not the first.
      {169.99999999, {{1, CGRectMake(0, 0, W, 240), 0}, {2, CGRectMake(0, 170, W, 240), 1},
                      {3, CGRectMake(0, 410, W, 100), 2}}},
      {425, {{3, CGRectMake(0, 340, W, 240), 1}, {4, CGRectMake(0, 545, W, 170), 2},
             {5, CGRectMake(0, 715, W, 100), 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    scrollTo(c.offset);
    for (const auto& p : c.placed) {
      SCOPED_TRACE(p.item);
      const auto a = attributesOf(p.item);
      ASSERT_TRUE(a);
      // The tolerance allows for the layout's single-precision arithmetic.
      EXPECT_NEAR(a->frame().origin.y, p.frame.origin.y, 1e-3);
      EXPECT_NEAR(a->frame().size.height, p.frame.size.height, 1e-3);
      EXPECT_EQ(a->frame().origin.x, 0);
      EXPECT_EQ(a->frame().size.width, W);
      EXPECT_EQ(a->zIndex(), p.z);
    }
  }
}

TEST_F(ZZGallerySliderLayoutTest, TheTilesOnScreenTakeTheirFramesAndTheFrontTileLiesOnTop) {
  showGallery(6);
  scrollTo(170);
  ASSERT_TRUE(tile(2));
  // At 170 item 2 is in front, so it takes the full 240 and item 3 starts right below it at 410 at
  // its resting height.
  EXPECT_EQ(tile(2)->frame(), CGRectMake(0, 170, 320, 240));
  EXPECT_EQ(tile(3)->frame(), CGRectMake(0, 410, 320, 100));
  // Tiles are made at their item's width, so the counts sit at the right edge.
  EXPECT_EQ(tile(3)->photoCountButton()->frame().origin.x, 205);
  EXPECT_EQ(tile(3)->maskView()->frame().size.width, 320);
  // Front and next above the passed tile they cover.
  const auto& views = gallery->subviews();
  // A view's place in the gallery's subviews is its stacking: a later subview draws above an
  // earlier one.
  const auto at = [&](NSInteger item) { return std::find(views.begin(), views.end(), tile(item)) - views.begin(); };
  EXPECT_LT(at(1), at(2));
  EXPECT_LT(at(2), at(3));
}

TEST_F(ZZGallerySliderLayoutTest, EffectsFollowEachTilesPlace) {
  showGallery(6);
  scrollTo(85);  // front 1, the next tile half way
  struct Look {
    NSInteger item;
    CGFloat mask, timeAlpha, scale;
  };
  // At 85 item 2 is half way to the front. Its veil of 0.3 is half the resting 0.6, its date alpha
  // of 0.425 is half the front's 0.85, and its scale of 0.75 lies half way from the resting 0.5 to
  // 1.
  for (const Look& look : {Look{1, 0.2, 0.85, 1}, Look{2, 0.3, 0.425, 0.75}, Look{3, 0.6, 0, 0.5}}) {
    SCOPED_TRACE(look.item);
    const auto t = tile(look.item);
    ASSERT_TRUE(t);
    EXPECT_NEAR(t->maskView()->alpha(), look.mask, 1e-6);
    EXPECT_NEAR(t->timeTitle()->alpha(), look.timeAlpha, 1e-6);
    // Across all three looks the positions stay put: the effects change only alphas and
    // transforms, not the centres of the name, the buttons or the avatars.
    EXPECT_EQ(t->timeTitle()->frame().origin, CGPointMake(10, 200));
    for (const auto& view : std::vector<std::shared_ptr<UIView>>{t->nameTitle(), t->joinGameButton(),
                                                                 t->pubLishButton(), t->avatar3()})
      EXPECT_NEAR(scaleOf(*view), look.scale, 1e-6);
    EXPECT_EQ(t->nameTitle()->center(), CGPointMake(160, 60));
    EXPECT_EQ(t->joinGameButton()->center(), CGPointMake(160, 130));
    EXPECT_EQ(t->pubLishButton()->center(), CGPointMake(160, 130));
    const std::vector<CGFloat> xs = {80, 120, 160, 200, 240};
    for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_EQ(t->avatars()[i]->center(), CGPointMake(xs[i], 180));
  }
}

TEST_F(ZZGallerySliderLayoutTest, PostersMoveInParallaxWithTheirDistanceFromTheOffset) {
  showGallery(6);
  scrollTo(170);
  struct Case {
    NSInteger item;
    CGFloat tileY;
  };
  for (const Case c : {Case{2, 170}, Case{1, 0}, Case{3, 410}}) {
    SCOPED_TRACE(c.item);
    const auto poster = tile(c.item)->imageView();
    // Poster y = (offset − tile y) / 568 × 160 − 30. For item 1 at y 0 that is 170 / 568 × 160 −
    // 30 ≈ 17.9; for item 3 at 410 it is −240 / 568 × 160 − 30 ≈ −97.6.
    EXPECT_NEAR(poster->frame().origin.y, (170 - c.tileY) / 568 * 160 - 30, 1e-9);
    EXPECT_EQ(poster->frame().size, CGSizeMake(320, 360));
  }
  EXPECT_EQ(tile(2)->imageView()->frame().origin.y, -30) << "the front tile shows its poster at -30";
}

TEST_F(ZZGallerySliderLayoutTest, PulledPastTheTopTheTilesKeepTheirFlowFramesAndRest) {
  showGallery(6);
  scrollTo(85);
  ASSERT_NEAR(tile(2)->maskView()->alpha(), 0.3, 1e-6);
  // At a negative offset the pass lays the tiles out as a plain flow: item 1 at 0 with 240, the
  // later ones 100 each, and every zIndex 0.
  scrollTo(-40);
  for (const Placed& p : {Placed{1, CGRectMake(0, 0, 320, 240), 0}, Placed{2, CGRectMake(0, 240, 320, 100), 0},
                          Placed{3, CGRectMake(0, 340, 320, 100), 0}}) {
    SCOPED_TRACE(p.item);
    EXPECT_EQ(attributesOf(p.item)->frame(), p.frame);
    EXPECT_EQ(attributesOf(p.item)->zIndex(), p.z);
  }
  EXPECT_NEAR(tile(2)->maskView()->alpha(), 0.6, 1e-6) << "effect 0 from item 2 on";
  EXPECT_NEAR(scaleOf(*tile(2)->nameTitle()), 0.5, 1e-6);
  // Parallax still follows the offset: −40 / 568 × 160 − 30 ≈ −41.3 for the tile at y 0.
  EXPECT_NEAR(tile(1)->imageView()->frame().origin.y, -40.0 / 568 * 160 - 30, 1e-9);
  // The proposed offset stands while the gallery is pulled down.
  EXPECT_EQ(layout->targetContentOffsetForProposedContentOffset_withScrollingVelocity(CGPointMake(0, -12),
                                                                                     CGPointMake(0, 2)),
            CGPointMake(0, -12));
}

TEST_F(ZZGallerySliderLayoutTest, ATileOffScreenDuringAPassGetsItsEffectsAtTheNextPass) {
  showGallery(8);
  ASSERT_FALSE(tile(6));
  scrollTo(765);  // front 5; item 6 is the next tile, half grown
  ASSERT_TRUE(tile(6));
  EXPECT_NEAR(tile(6)->maskView()->alpha(), 0.6, 1e-6) << "its resting veil: the pass ran before it existed";
  EXPECT_NEAR(attributesOf(6)->frame().size.height, 170, 1e-3);
  // A second pass at the same offset finds tile 6 and gives it the half-way look.
  layOutAgain();
  EXPECT_NEAR(tile(6)->maskView()->alpha(), 0.3, 1e-6);
  EXPECT_NEAR(scaleOf(*tile(6)->nameTitle()), 0.75, 1e-6);
}

TEST_F(ZZGallerySliderLayoutTest, ContentEndsWithTheLastActivityInFront) {
  // The content height is count × 170 + 398: 398 when the gallery is empty, 850 + 398 = 1248 for 5
  // items.
  for (const std::size_t count : {0u, 1u, 5u}) {
    SCOPED_TRACE(count);
    showGallery(count);
    const CGSize size = layout->collectionViewContentSize();
    EXPECT_EQ(size.width, 320);
    EXPECT_EQ(size.height, static_cast<CGFloat>(count) * 170 + 568 - 170);
    EXPECT_EQ(gallery->contentSize(), size);
  }
  // The list changes its count: the gallery's content follows.
  layout->setContentSize(7);
  gallery->layoutIfNeeded();
  EXPECT_EQ(gallery->contentSize().height, 7 * 170 + 398);
}

TEST_F(ZZGallerySliderLayoutTest, AReleaseSnapsToOneTileWhateverTheFlick) {
  showGallery(6);
  struct Case {
    CGFloat current, proposed, velocity, target;
  };
  // With no velocity the proposed offset goes to the nearest multiple of 170: 254 / 170 ≈ 1.49
  // goes down to 170. For 6 items the highest target is 5 × 170 = 850.
  const Case cases[] = {
      {0, 255, 0, 340},    // 1.5 tiles goes up to 2
      {0, 254, 0, 170},
      {200, 900, 0.5, 340},  // the proposed offset is ignored with a velocity
      {200, 900, 3, 510},
      {200, 0, -0.5, 0},
      {200, 0, -3, 0},
      {400, 0, -0.5, 170},
      {340, 340, 1, 510},   // a velocity of 1 steps 170 points too
      {850, 2000, 3, 850},  // never past (count - 1) x 170
      {0, -80, 0, 0},       // never above the top
      // Single precision: a hair below a multiple of 170 counts as on it.
      {0, 254.99999999, 0, 340},
      {339.99999999, 0, 0.0000001, 340},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.current << " " << c.proposed << " " << c.velocity);
    // The rate is put back to normal before each call, so the check below shows that the call
    // itself sets it to 0.8.
    gallery->setDecelerationRate(UIScrollViewDecelerationRateNormal);
    // With a velocity the target is taken from this current offset, so it has to be set before
    // each call.
    gallery->setContentOffset(CGPointMake(0, c.current));
    // The proposed x of 30 is dropped: every target has an x of 0.
    const CGPoint target = layout->targetContentOffsetForProposedContentOffset_withScrollingVelocity(
        CGPointMake(30, c.proposed), CGPointMake(0, c.velocity));
    EXPECT_EQ(target, CGPointMake(0, c.target));
    EXPECT_EQ(gallery->decelerationRate(), 0.8);
  }
}

TEST_F(ZZGallerySliderLayoutTest, NoTargetPassesTheLastActivity) {
  showGallery(5);
  // With 5 items the bound is (5 − 1) × 170 = 680, whatever the start and the velocity.
  for (const CGFloat current : {0.0, 300.0, 600.0, 680.0, 700.0}) {
    for (const CGFloat velocity : {0.0, 0.4, 2.0, 9.0}) {
      gallery->setContentOffset(CGPointMake(0, current));
      const CGPoint target = layout->targetContentOffsetForProposedContentOffset_withScrollingVelocity(
          CGPointMake(0, current + 2000), CGPointMake(0, velocity));
      EXPECT_LE(target.y, 680) << current << " " << velocity;
    }
  }
}

TEST_F(ZZGallerySliderLayoutTest, AnEmptyGalleryRestsAtItsFirstPlace) {
  showGallery(0);
  for (const CGFloat velocity : {0.0, 0.4, 2.0, -2.0}) {
    gallery->setContentOffset(CGPointMake(0, 0));
    const CGPoint target = layout->targetContentOffsetForProposedContentOffset_withScrollingVelocity(
        CGPointMake(0, 100), CGPointMake(0, velocity));
    EXPECT_EQ(target, CGPointMake(0, 0)) << velocity;
  }
  // A real drag and release goes through the same targeting and also ends at 0.
  gallery->drag(CGPointMake(0, 120), CGPointMake(0, 1));
  EXPECT_EQ(gallery->contentOffset(), CGPointMake(0, 0));
}

TEST_F(ZZGallerySliderLayoutTest, AFingerDragComesToRestOnATileAndLaysItOut) {
  showGallery(6);
  gallery->drag(CGPointMake(0, 200), CGPointMake(0, 0.5));
  // From 200 with a velocity of 0.5 the release picks 340, the next multiple of 170 above the
  // current offset.
  EXPECT_EQ(gallery->contentOffset(), CGPointMake(0, 340));
  // After the drag, a layout pass makes item 3 the front tile: the full 240 at 340, with the front
  // veil of 0.2.
  gallery->layoutIfNeeded();
  ASSERT_TRUE(tile(3));
  EXPECT_EQ(tile(3)->frame(), CGRectMake(0, 340, 320, 240));
  EXPECT_NEAR(tile(3)->maskView()->alpha(), 0.2, 1e-6);
  gallery->drag(CGPointMake(0, 300), CGPointMake(0, 0));
  EXPECT_EQ(gallery->contentOffset(), CGPointMake(0, 340)) << "300 is nearer 340 than 170";
}

TEST_F(ZZGallerySliderLayoutTest, TheHeadDelegateHearsTheOffsetOfEveryPass) {
  showGallery(4);
  auto head = std::make_shared<RecordingHead>();
  layout->setDelegate(head);
  scrollTo(60);
  scrollTo(-10);
  EXPECT_EQ(head->offsets, (std::vector<double>{60, -10}));
  // Once the test drops its only shared_ptr, the layout reports no delegate, so the layout does
  // not keep its delegate alive.
  head.reset();
  scrollTo(30);  // a gone delegate is no hindrance
  EXPECT_FALSE(layout->delegate());
}

}  // namespace
