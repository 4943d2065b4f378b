#pragma once
// Asked for each photo while a grid loads: YES leaves the photo out.

#include <optional>

class ELCAsset;
class ELCAssetCollectionPicker;

class ELCAssetPickerFilterDelegate {
 public:
  virtual ~ELCAssetPickerFilterDelegate() = default;
  virtual std::optional<bool> assetTablePicker_isAssetFilteredOut(ELCAssetCollectionPicker& /*picker*/,
                                                                  ELCAsset& /*asset*/) {
    return std::nullopt;
  }
};
