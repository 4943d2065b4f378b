#pragma once
// One photo or video of the library: its properties by name, a square
// thumbnail and its stored form (none for a picture kept elsewhere).

#include <memory>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/image/CGImage.h"
#include "platform/services/ALAssetRepresentation.h"
#include "platform/ui/PhotoLibraryFolder.h"

inline constexpr const char* ALAssetPropertyType = "ALAssetPropertyType";
inline constexpr const char* ALAssetPropertyLocation = "ALAssetPropertyLocation";
inline constexpr const char* ALAssetPropertyURLs = "ALAssetPropertyURLs";
inline constexpr const char* ALAssetPropertyAssetURL = "ALAssetPropertyAssetURL";
inline constexpr const char* ALAssetPropertyOrientation = "ALAssetPropertyOrientation";
inline constexpr const char* ALAssetTypePhoto = "ALAssetTypePhoto";
inline constexpr const char* ALAssetTypeVideo = "ALAssetTypeVideo";

class ALAsset {
 public:
  explicit ALAsset(PhotoLibraryAsset asset) : asset_(std::move(asset)) {}

  // Type: "ALAssetTypePhoto" or "ALAssetTypeVideo". Location: null, or
  // {"latitude", "longitude"}. URLs: {uniform type: asset address}. Any
  // other name: null.
  Value valueForProperty(const std::string& property) const;
  // Square, upright, 150 pixels on a side.
  CGImageRef thumbnail() const { return asset_.thumbnail; }
  CGImageRef aspectRatioThumbnail() const { return asset_.thumbnail; }
  // Null for a picture whose bytes are not on the device.
  std::shared_ptr<ALAssetRepresentation> defaultRepresentation() const;

  const PhotoLibraryAsset& libraryAsset() const { return asset_; }

 private:
  PhotoLibraryAsset asset_;
};
