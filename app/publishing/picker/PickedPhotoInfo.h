#pragma once
// What the photo picker returns for each photo, and what the compose screen
// keeps beside its images and hands to the full-size preview. The members
// stand for the keys of the platform's info dictionary.

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/image/UIImage.h"

class ALAsset;

struct PickedPhotoInfo {
  enum class ImageKind {
    // No image.
    None,
    // The library's full-screen picture: upright, fitted to the screen.
    FullScreen,
    // The stored picture at full resolution, redrawn upright.
    FullResolution,
  };

  // ALAssetPropertyLocation: only when the photo has one.
  std::optional<Value> location;
  // UIImagePickerControllerMediaType: the asset's type ("ALAssetTypePhoto").
  std::string mediaType;
  // UIImagePickerControllerOriginalImage: only when an image was asked for.
  std::shared_ptr<UIImage> originalImage;
  // UIImagePickerControllerReferenceURL: the asset's address.
  std::string referenceURL;
  // How originalImage was drawn from the asset.
  ImageKind imageKind = ImageKind::None;

  // Nothing for a photo without a type or a representation, nor for one whose
  // picture was asked for and no longer decodes.
  static std::optional<PickedPhotoInfo> fromAsset(const ALAsset& asset, ImageKind image);
  // The same for the library's asset at `referenceURL`: nothing when the
  // library no longer holds it. Reads the library; not for the main thread.
  static std::optional<PickedPhotoInfo> fromReferenceURL(const std::string& referenceURL, ImageKind image);
};
