#pragma once
// What a collection view asks its data source. Items and cells must be
// answered; the rest is optional (nullopt or a null view: not answered).

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/NSIndexPath.h"

class UICollectionView;
class UICollectionViewCell;
class UICollectionReusableView;

class UICollectionViewDataSource {
 public:
  virtual ~UICollectionViewDataSource() = default;

  virtual NSInteger collectionView_numberOfItemsInSection(UICollectionView& collectionView, NSInteger section) = 0;
  virtual std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                                      const NSIndexPath& path) = 0;
  // One section when not answered.
  virtual std::optional<NSInteger> numberOfSectionsInCollectionView(UICollectionView&) { return std::nullopt; }
  virtual std::shared_ptr<UICollectionReusableView> collectionView_viewForSupplementaryElementOfKind_atIndexPath(
      UICollectionView&, const std::string& /*kind*/, const NSIndexPath&) {
    return nullptr;
  }
};
