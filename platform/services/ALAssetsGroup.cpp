/*
 * Answers album properties by name, and counts and enumerates only the assets that admits lets
 * through.
 */
#include "platform/services/ALAssetsGroup.h"

Value ALAssetsGroup::valueForProperty(const std::string& property) const {
  if (property == ALAssetsGroupPropertyName) return album_.name;
  if (property == ALAssetsGroupPropertyType) return album_.type;
  if (property == ALAssetsGroupPropertyPersistentID) return album_.persistentID;
  if (property == ALAssetsGroupPropertyURL) return album_.url;
  return nullptr;
}

NSInteger ALAssetsGroup::numberOfAssets() const {
  NSInteger count = 0;
  for (const auto& asset : album_.assets)
    if (admits(asset)) ++count;
  return count;
}

CGImageRef ALAssetsGroup::posterImage() const {
  // The poster is the last asset's thumbnail, regardless of the filter.
  return album_.assets.empty() ? nullptr : album_.assets.back().thumbnail;
}

void ALAssetsGroup::enumerateAssetsUsingBlock(const AssetBlock& block) const {
  if (!block) return;
  bool stop = false;
  NSUInteger index = 0;
  for (const auto& asset : album_.assets) {
    if (!admits(asset)) continue;
    // The index counts only assets that were let through; once the block sets stop, enumeration
    // returns without the final call.
    block(std::make_shared<ALAsset>(asset), index++, &stop);
    if (stop) return;
  }
  // After a full pass, the block is called once more with null and NSNotFound to mark the end.
  block(nullptr, NSNotFound, &stop);
}
