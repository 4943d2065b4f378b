#pragma once
// The base of collection view layouts. The collection view calls prepareLayout
// when the layout is invalid (after a reload or an update, and after a bounds
// change the layout asks to be invalidated for), then asks for the attributes
// of the elements in its visible rect at every layout pass, and for a target
// offset when a drag ends.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UICollectionViewLayoutAttributes.h"

class UICollectionView;

class UICollectionViewLayout : public std::enable_shared_from_this<UICollectionViewLayout> {
 public:
  using Attributes = std::shared_ptr<UICollectionViewLayoutAttributes>;

  virtual ~UICollectionViewLayout() = default;

  std::shared_ptr<UICollectionView> collectionView() const { return collectionView_.lock(); }

  virtual void prepareLayout() {}
  virtual CGSize collectionViewContentSize() { return CGSizeZero; }
  virtual std::vector<Attributes> layoutAttributesForElementsInRect(const CGRect& /*rect*/) { return {}; }
  virtual Attributes layoutAttributesForItemAtIndexPath(const NSIndexPath& /*path*/) { return nullptr; }
  virtual Attributes layoutAttributesForSupplementaryViewOfKind_atIndexPath(const std::string& /*kind*/,
                                                                          const NSIndexPath& /*path*/) {
    return nullptr;
  }
  // The start of an inserted item's appearance (the stand-in shows the end at once).
  virtual Attributes initialLayoutAttributesForAppearingItemAtIndexPath(const NSIndexPath& path) {
    return layoutAttributesForItemAtIndexPath(path);
  }
  virtual bool shouldInvalidateLayoutForBoundsChange(const CGRect& /*newBounds*/) { return false; }
  // Where a drag released with `velocity` (points per millisecond) comes to rest.
  virtual CGPoint targetContentOffsetForProposedContentOffset_withScrollingVelocity(CGPoint proposed,
                                                                                    CGPoint /*velocity*/) {
    return proposed;
  }
  // Prepares the layout again at the next layout pass.
  void invalidateLayout();

  // Set by the collection view that uses the layout.
  void setCollectionView(const std::weak_ptr<UICollectionView>& view) { collectionView_ = view; }

 private:
  std::weak_ptr<UICollectionView> collectionView_;
};
