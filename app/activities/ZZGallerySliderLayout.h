#pragma once
// The activity gallery's layout: tiles at a pitch of 170 points, the front
// tile 240 high, the next one growing from 100 to 240 as the gallery scrolls
// towards it, passed tiles stacked under the front one, later ones 100 high.
// A release snaps to a multiple of 170, at most about one tile per flick.
// Each pass also drives the visible tiles' effects (mask, time label, scale of
// title, buttons and avatars) and the posters' parallax.
//
// Item 0 is the list's zero-high placeholder, laid out hidden; activity i is item i + 1, so
// the list's flow delegate answers 0 high for item 0, 240 for item 1 and 100
// for later items, all screen-wide. The offset arithmetic is single
// precision on purpose: tiles change places exactly at multiples of 170 even
// when an offset comes out a hair below one.

#include <memory>

#include "app/activities/ZZGallerySliderLayoutDelegate.h"
#include "platform/ui/UICollectionViewFlowLayout.h"

class ZZGallerySliderLayout : public UICollectionViewFlowLayout {
 public:
  static constexpr float kPitch = 170;
  static constexpr CGFloat kFrontHeight = 240;
  static constexpr CGFloat kTileHeight = 100;
  // How far the next tile grows and moves up on its way to the front.
  static constexpr CGFloat kGrowth = kFrontHeight - kTileHeight;
  static constexpr CGFloat kShift = kPitch - kTileHeight;
  // Posters move 160 points per 568 points of distance from the front.
  static constexpr double kParallaxRise = 160;
  static constexpr double kParallaxDistance = 568;
  static constexpr CGFloat kParallaxShift = -30;
  // The deceleration rate set at every release.
  static constexpr CGFloat kDecelerationRate = 0.8;

  static std::shared_ptr<ZZGallerySliderLayout> init();
  // Item size 320 x 100, vertical, no spacing.
  ZZGallerySliderLayout();

  // The number of activities (the gallery has one item more).
  NSUInteger count() const { return count_; }
  void setCount(NSUInteger count) { count_ = count; }
  // Sets the count; the list calls it after every change of its list.
  void setContentSize(NSUInteger count);

  std::shared_ptr<ZZGallerySliderLayoutDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<ZZGallerySliderLayoutDelegate>& delegate) { delegate_ = delegate; }

  // Every scroll step lays the gallery out again.
  bool shouldInvalidateLayoutForBoundsChange(const CGRect& newBounds) override;
  Attributes initialLayoutAttributesForAppearingItemAtIndexPath(const NSIndexPath& path) override;
  void prepareLayout() override;
  // Screen-wide; count x 170 + screen height - 170 high, so the largest
  // resting offset, (count - 1) x 170, puts the last activity in front.
  CGSize collectionViewContentSize() override;
  // The tiles near the current offset, whatever rect is asked for.
  std::vector<Attributes> layoutAttributesForElementsInRect(const CGRect& rect) override;
  CGPoint targetContentOffsetForProposedContentOffset_withScrollingVelocity(CGPoint proposed,
                                                                            CGPoint velocity) override;

  // The poster of the tile shown at `path` moves to y = value - 30; a tile
  // not on screen is left alone.
  void setImageViewOfItem_withIndexPath(double value, const NSIndexPath& path);
  // The tile effects for a value from 0 (a later tile) to 1 (front or
  // passed); a tile not on screen is left alone.
  void setEffectViewAlpha_forIndexPath(CGFloat value, const NSIndexPath& path);

 private:
  NSUInteger count_ = 0;
  std::weak_ptr<ZZGallerySliderLayoutDelegate> delegate_;
};
