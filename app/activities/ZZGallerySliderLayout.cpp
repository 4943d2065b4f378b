/*
 * Lays the gallery out from the scroll offset alone. Each pass asks the flow layout for the tiles
 * near the offset, then moves and resizes them into front, next and later places. It pushes each
 * visible tile's effect value and poster parallax straight into that tile's subviews, then tells
 * the delegate the offset. Every bounds change invalidates, so this runs at every scroll step. On
 * release the target is snapped to a pitch multiple clamped to the content, so the resting offsets
 * are exactly those with one tile in front.
 */
#include "app/activities/ZZGallerySliderLayout.h"

#include <algorithm>
#include <cmath>

#include "app/activities/ZZGallerySliderCell.h"
#include "app/frame/views/AvatarImageView.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"

namespace {

// Both the content width and the tile width come from the main screen, not from the collection
// view's bounds.
CGSize screenSize() { return UIScreen::mainScreen().bounds().size; }

// The flow layout's rect is this high, so a pass handles about ten tiles.
constexpr CGFloat kPassHeight = 1000;

}  // namespace

std::shared_ptr<ZZGallerySliderLayout> ZZGallerySliderLayout::init() {
  return std::make_shared<ZZGallerySliderLayout>();
}

ZZGallerySliderLayout::ZZGallerySliderLayout() {
  setItemSize(CGSizeMake(320, kTileHeight));
  setScrollDirection(UICollectionViewScrollDirection::Vertical);
  setMinimumInteritemSpacing(0);
  setMinimumLineSpacing(0);
}

void ZZGallerySliderLayout::setContentSize(NSUInteger count) {
  count_ = count;
  // The content size follows the count, not the items: prepare again.
  invalidateLayout();
}

// Returning true makes every scroll step run layoutAttributesForElementsInRect again, which is
// what moves and fades the tiles.
bool ZZGallerySliderLayout::shouldInvalidateLayoutForBoundsChange(const CGRect& /*newBounds*/) { return true; }

// An appearing item starts at the attributes it is laid out with, so an inserted tile begins where
// it will stand.
UICollectionViewLayout::Attributes ZZGallerySliderLayout::initialLayoutAttributesForAppearingItemAtIndexPath(
    const NSIndexPath& path) {
  return layoutAttributesForItemAtIndexPath(path);
}

void ZZGallerySliderLayout::prepareLayout() { UICollectionViewFlowLayout::prepareLayout(); }

// Example: 3 activities on a 568-high screen give 510 + 568 - 170 = 908, whose largest offset 340
// puts item 3, the third activity, in front.
CGSize ZZGallerySliderLayout::collectionViewContentSize() {
  const CGSize screen = screenSize();
  const float stacked = static_cast<float>(count_) * kPitch;
  return CGSizeMake(screen.width, static_cast<CGFloat>(stacked) + screen.height - kPitch);
}

std::vector<UICollectionViewLayout::Attributes> ZZGallerySliderLayout::layoutAttributesForElementsInRect(
    const CGRect& /*rect*/) {
  const auto cv = collectionView();
  if (!cv) return {};
  const CGFloat W = screenSize().width;
  const float y = static_cast<float>(cv->contentOffset().y);
  // Example: offset 255 gives front = floor(1.5) + 1 = 2 and f = 0.5, so item 2 is in front and
  // item 3 is halfway to taking its place.
  const auto front = static_cast<NSInteger>(std::floor(y / kPitch) + 1);
  const float f = std::fmod(y, kPitch) / kPitch;

  // In flow coordinates item k ≥ 2 sits at 240 + (k - 2) x 100, so starting (front - 2) x 100 down
  // still reaches the passed tiles stacked under the front one.
  const CGRect passRect = front <= 1 ? CGRectMake(0, 0, 320, kPassHeight)
                                     : CGRectMake(0, static_cast<CGFloat>(front - 2) * kTileHeight, W, kPassHeight);
  auto attributes = UICollectionViewFlowLayout::layoutAttributesForElementsInRect(passRect);

  for (const auto& a : attributes) {
    const NSInteger k = a->indexPath().row;
    // The placeholder before the first activity shows nothing: stacked as a
    // passed tile, its empty counts would show above the first activity,
    // and alone on the screen while the list loads.
    a->setHidden(k == 0);
    if (y < 0) {
      // Pulled past the top: flow frames, later tiles at rest.
      if (k >= 2) setEffectViewAlpha_forIndexPath(0, a->indexPath());
    } else {
      const CGFloat flowY = a->frame().origin.y;
      const CGFloat growth = static_cast<CGFloat>(f);
      const CGFloat lift = static_cast<CGFloat>(front - 1) * kShift;
      CGFloat effect = 0;
      // Front and passed tiles rest at (k - 1) x 170 at full height, so passed tiles lie under the
      // front one, which is drawn above them.
      if (k <= front) {
        a->setZIndex(k == front ? 1 : 0);
        a->setFrame(CGRectMake(0, static_cast<CGFloat>(k - 1) * kPitch, W, kFrontHeight));
        effect = 1;
      } else if (k == front + 1) {
        a->setZIndex(2);
        a->setFrame(CGRectMake(0, lift + flowY - kShift * growth, W, kTileHeight + kGrowth * growth));
        effect = growth;
      } else {
        a->setZIndex(0);
        a->setFrame(CGRectMake(0, lift + flowY + kShift * growth, W, kTileHeight));
      }
      setEffectViewAlpha_forIndexPath(effect, a->indexPath());
    }
    // Zero for a tile resting in front, where the offset equals its y. A tile 568 points below the
    // offset gets -160, so its poster sits at -190.
    const double parallax = (static_cast<double>(y) - a->frame().origin.y) / kParallaxDistance * kParallaxRise;
    setImageViewOfItem_withIndexPath(parallax, a->indexPath());
  }
  if (auto d = delegate()) d->setEffectOfHead(static_cast<double>(y));
  return attributes;
}

CGPoint ZZGallerySliderLayout::targetContentOffsetForProposedContentOffset_withScrollingVelocity(CGPoint proposed,
                                                                                                CGPoint velocity) {
  const auto cv = collectionView();
  if (!cv) return proposed;
  const CGFloat current = cv->contentOffset().y;
  // While the gallery is pulled past the top, the proposed offset is kept unchanged.
  if (current < 0) return proposed;

  // Without velocity the proposal rounds to the nearest pitch. With velocity, the current offset
  // moves by at most one pitch and rounds in the flick's direction. Example: current 200 and
  // velocity 0.5 give (200 + 85) / 170 ≈ 1.68, ceil 2, target 340.
  float n = 0;
  if (velocity.y == 0) {
    n = std::round(static_cast<float>(proposed.y) / kPitch);
  } else {
    const CGFloat step = velocity.y > 1 ? kPitch : velocity.y < -1 ? -kPitch : velocity.y * kPitch;
    const float t = static_cast<float>((current + step) / kPitch);
    n = velocity.y > 0 ? std::ceil(t) : std::floor(t);
  }
  CGFloat target = std::max(static_cast<CGFloat>(n * kPitch), CGFloat{0});
  // The last activity's place; a gallery of none rests at its first place.
  const CGFloat last = std::max(collectionViewContentSize().height - screenSize().height, CGFloat{0});
  if (target > last) target = last;
  cv->setDecelerationRate(kDecelerationRate);
  return CGPointMake(0, target);
}

void ZZGallerySliderLayout::setImageViewOfItem_withIndexPath(double value, const NSIndexPath& path) {
  const auto cv = collectionView();
  if (!cv) return;
  // cellForItemAtIndexPath gives no cell for an item not on screen, and the cast drops any other
  // cell class; either way nothing changes.
  const auto tile = std::dynamic_pointer_cast<ZZGallerySliderCell>(cv->cellForItemAtIndexPath(path));
  if (!tile) return;
  const auto poster = tile->imageView();
  // Only y changes: the poster keeps its own height and is stretched to the screen width.
  poster->setFrame(CGRectMake(0, value + kParallaxShift, screenSize().width, poster->frame().size.height));
}

void ZZGallerySliderLayout::setEffectViewAlpha_forIndexPath(CGFloat value, const NSIndexPath& path) {
  const auto cv = collectionView();
  if (!cv) return;
  const auto tile = std::dynamic_pointer_cast<ZZGallerySliderCell>(cv->cellForItemAtIndexPath(path));
  if (!tile) return;
  const CGFloat W = screenSize().width;
  // Mask alpha: value 0 gives 0.6 and 0.5 gives 0.3; from about 0.67 upward the floor of 0.2
  // holds.
  tile->maskView()->setAlpha(std::max((1 - value) * 0.6, 0.2));
  const auto time = tile->timeTitle();
  const CGSize timeSize = time->frame().size;
  // The time label is pinned at (10, 200) with its current size and fades in, reaching 0.85 at the
  // front.
  time->setFrame(CGRectMake(10, 200, timeSize.width, timeSize.height));
  time->setAlpha(0.85 * value);

  // Scale runs from 0.5 for a later tile to 1 for the front. Each view is then re-centred on a
  // fixed point, and both buttons share one spot.
  const CGFloat s = 0.5 * value + 0.5;
  const CATransform3D scale = CATransform3DMakeScale(s, s, 1);
  const auto place = [&scale](UIView& view, CGPoint centre) {
    view.layer()->setTransform(scale);
    view.setCenter(centre);
  };
  place(*tile->nameTitle(), CGPointMake(W / 2, 60));
  place(*tile->joinGameButton(), CGPointMake(W / 2, 130));
  place(*tile->pubLishButton(), CGPointMake(W / 2, 130));
  const auto avatars = tile->avatars();
  for (std::size_t i = 0; i < avatars.size(); ++i)
    place(*avatars[i], CGPointMake(W / 2 + ZZGallerySliderCell::kAvatarOffsets[i], 180));
}
