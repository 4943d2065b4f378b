#pragma once
// What a selectable photo asks and tells the screen that shows it. Every
// operation is optional: an asking one left at nullopt does not answer, and
// the photo goes ahead.

#include <optional>

class ELCAsset;

class ELCAssetDelegate {
 public:
  virtual ~ELCAssetDelegate() = default;
  virtual void assetSelected(ELCAsset& /*asset*/) {}
  virtual std::optional<bool> shouldSelectAsset(ELCAsset& /*asset*/) { return std::nullopt; }
  virtual void assetDeselected(ELCAsset& /*asset*/) {}
  virtual std::optional<bool> shouldDeselectAsset(ELCAsset& /*asset*/) { return std::nullopt; }
};
