/*
 * Turns a library asset into the record the picker returns: its type, its location if it has one,
 * its first address and, unless the kind is None, a decoded image. fromAsset returns nothing when
 * a required part is missing. fromReferenceURL scans every album for the asset whose first address
 * matches and then calls fromAsset, so both paths build records the same way.
 */
#include "app/publishing/picker/PickedPhotoInfo.h"

#include "app/base/server/PublicMethod.h"
#include "app/base/util/Rotation.h"
#include "platform/foundation/Log.h"
#include "platform/services/ALAsset.h"
#include "platform/ui/PhotoLibraryFolder.h"

namespace {

// The first entry of the asset's address table; the table's order is the
// library's, so the choice is stable for one photo.
std::string firstURL(const ALAsset& asset) {
  const Value urls = asset.valueForProperty(ALAssetPropertyURLs);
  // A missing or empty table gives an empty address, and fromReferenceURL returns nothing for an
  // empty address, so such an asset can never be found by address.
  if (!urls.is_object() || urls.empty()) return {};
  const Value& first = urls.begin().value();
  // A non-string entry is stored as its description so that it can still be compared.
  return first.is_string() ? first.get<std::string>() : describe(first);
}

std::shared_ptr<UIImage> imageOf(const ALAssetRepresentation& representation, PickedPhotoInfo::ImageKind kind) {
  if (kind == PickedPhotoInfo::ImageKind::FullScreen) {
    const auto pixels = representation.fullScreenImage();
    // The full-screen picture is used as delivered, and no rotation is applied here.
    return pixels ? UIImage::imageWithCGImage_scale_orientation(pixels, 1.0, 0) : nullptr;
  }
  const auto pixels = representation.fullResolutionImage();
  if (!pixels) return nullptr;
  // The full-resolution picture is stored as taken, so the asset's orientation is converted and
  // the image is redrawn upright by it.
  const int orientation = PublicMethod::ALAssetOrientationToUIImageOrientation(representation.orientation());
  return Rotation::imageRotatedByDirection(UIImage::imageWithCGImage_scale_orientation(pixels, 1.0, 0), orientation);
}

}  // namespace

std::optional<PickedPhotoInfo> PickedPhotoInfo::fromAsset(const ALAsset& asset, ImageKind image) {
  const Value type = asset.valueForProperty(ALAssetPropertyType);
  // The type is checked first, so an asset without one returns nothing before any other property
  // is read.
  if (type.is_null()) return std::nullopt;
  PickedPhotoInfo info;
  if (Value location = asset.valueForProperty(ALAssetPropertyLocation); !location.is_null()) {
    info.location = std::move(location);
  }
  info.mediaType = type.is_string() ? type.get<std::string>() : describe(type);
  const auto representation = asset.defaultRepresentation();
  // A representation is required even for ImageKind::None, though no image is drawn from it then.
  if (!representation) return std::nullopt;
  if (image != ImageKind::None) {
    info.originalImage = imageOf(*representation, image);
    if (!info.originalImage) {
      LOG_WARN("picked photo left out: its picture no longer decodes");
      return std::nullopt;
    }
  }
  info.referenceURL = firstURL(asset);
  info.imageKind = image;
  return info;
}

std::optional<PickedPhotoInfo> PickedPhotoInfo::fromReferenceURL(const std::string& referenceURL, ImageKind image) {
  if (referenceURL.empty()) return std::nullopt;
  for (const auto& album : PhotoLibraryFolder::albums()) {
    for (const auto& asset : album.assets) {
      const ALAsset candidate(asset);
      // The first match ends the search. If fromAsset rejects it, the result is nothing, even when
      // a later album holds another match.
      if (firstURL(candidate) == referenceURL) return fromAsset(candidate, image);
    }
  }
  return std::nullopt;
}
