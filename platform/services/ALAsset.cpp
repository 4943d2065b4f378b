/*
 * Answers property lookups from the wrapped PhotoLibraryAsset and builds a representation on
 * demand.
 */
#include "platform/services/ALAsset.h"

Value ALAsset::valueForProperty(const std::string& property) const {
  if (property == ALAssetPropertyType) return asset_.isVideo ? ALAssetTypeVideo : ALAssetTypePhoto;
  if (property == ALAssetPropertyLocation) return asset_.location;
  // A one-entry map from the uniform type to the asset address.
  if (property == ALAssetPropertyURLs) return Value{{asset_.uti, asset_.assetURL}};
  if (property == ALAssetPropertyAssetURL) return asset_.assetURL;
  if (property == ALAssetPropertyOrientation) return asset_.orientation;
  return nullptr;
}

std::shared_ptr<ALAssetRepresentation> ALAsset::defaultRepresentation() const {
  if (!asset_.hasRepresentation) return nullptr;
  // A new representation holding its own copy of the asset on each call.
  return std::make_shared<ALAssetRepresentation>(asset_);
}
