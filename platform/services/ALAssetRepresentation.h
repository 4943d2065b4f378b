#pragma once
// The stored form of a photo: its byte size, orientation, the picture at full
// resolution (as stored, not turned) and a full-screen picture (turned upright
// and fitted to the main screen's pixels).

#include <memory>
#include <string>

#include "platform/image/CGImage.h"
#include "platform/ui/PhotoLibraryFolder.h"

enum ALAssetOrientation {
  ALAssetOrientationUp = 0,
  ALAssetOrientationDown = 1,
  ALAssetOrientationLeft = 2,
  ALAssetOrientationRight = 3,
  ALAssetOrientationUpMirrored = 4,
  ALAssetOrientationDownMirrored = 5,
  ALAssetOrientationLeftMirrored = 6,
  ALAssetOrientationRightMirrored = 7,
};

class ALAssetRepresentation {
 public:
  explicit ALAssetRepresentation(PhotoLibraryAsset asset) : asset_(std::move(asset)) {}

  long long size() const { return asset_.byteSize; }
  ALAssetOrientation orientation() const { return static_cast<ALAssetOrientation>(asset_.orientation); }
  std::string UTI() const { return asset_.uti; }
  std::string filename() const { return asset_.fileName; }
  std::string url() const { return asset_.assetURL; }
  CGSize dimensions() const;
  float scale() const { return 1; }
  // Null (logged) when the file no longer decodes.
  CGImageRef fullResolutionImage() const;
  CGImageRef fullScreenImage() const;

 private:
  PhotoLibraryAsset asset_;
};
