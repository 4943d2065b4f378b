/*
 * Declares the per-section and per-item values a flow layout asks its collection view's delegate
 * for. The flow layout asks only when the delegate can be cast to this type, and each nullopt
 * falls back to the layout's own property.
 */
#pragma once
// What a flow layout asks the collection view's delegate, per item or
// section; the layout's own values apply where it does not answer.

#include <optional>

#include "platform/ui/UICollectionViewDelegate.h"

class UICollectionViewLayout;

class UICollectionViewDelegateFlowLayout : public UICollectionViewDelegate {
 public:
  // Called once for every item each time the layout is prepared, so it should be cheap.
  virtual std::optional<CGSize> collectionView_layout_sizeForItemAtIndexPath(UICollectionView&,
                                                                             UICollectionViewLayout&,
                                                                             const NSIndexPath&) {
    return std::nullopt;
  }
  // The inset for the section's items only; headers and footers lie outside it.
  virtual std::optional<UIEdgeInsets> collectionView_layout_insetForSectionAtIndex(UICollectionView&,
                                                                                   UICollectionViewLayout&, NSInteger) {
    return std::nullopt;
  }
  // Added between lines, never after the last line of a section.
  virtual std::optional<CGFloat> collectionView_layout_minimumLineSpacingForSectionAtIndex(UICollectionView&,
                                                                                           UICollectionViewLayout&,
                                                                                           NSInteger) {
    return std::nullopt;
  }
  // A minimum: every line except the last may spread its items further apart.
  virtual std::optional<CGFloat> collectionView_layout_minimumInteritemSpacingForSectionAtIndex(
      UICollectionView&, UICollectionViewLayout&, NSInteger) {
    return std::nullopt;
  }
  // Only the extent along the scroll direction counts: height when vertical, width when
  // horizontal; zero means no header.
  virtual std::optional<CGSize> collectionView_layout_referenceSizeForHeaderInSection(UICollectionView&,
                                                                                     UICollectionViewLayout&,
                                                                                     NSInteger) {
    return std::nullopt;
  }
  // Read like the header size; a zero extent along the scroll direction means no footer.
  virtual std::optional<CGSize> collectionView_layout_referenceSizeForFooterInSection(UICollectionView&,
                                                                                     UICollectionViewLayout&,
                                                                                     NSInteger) {
    return std::nullopt;
  }
};
