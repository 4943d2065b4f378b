#pragma once
// How the photo grid reaches up to the album list and the album list to the
// picker: the limit checks and the hand-over of the chosen photos.

#include <cstddef>
#include <memory>
#include <vector>

class ELCAsset;

class ELCAssetSelectionDelegate {
 public:
  virtual ~ELCAssetSelectionDelegate() = default;
  virtual void selectedAssets(const std::vector<std::shared_ptr<ELCAsset>>& assets) = 0;
  // YES allows the photo to become selected while `previousCount` are selected.
  virtual bool shouldSelectAsset_previousCount(ELCAsset& asset, std::size_t previousCount) = 0;
  virtual bool shouldDeselectAsset_previousCount(ELCAsset& asset, std::size_t previousCount) = 0;
};
