/*
 * Forwards invalidation to the attached collection view, if any still exists.
 */
#include "platform/ui/UICollectionViewLayout.h"

#include "platform/ui/UICollectionView.h"

void UICollectionViewLayout::invalidateLayout() {
  if (auto cv = collectionView()) cv->invalidateLayout();
}
