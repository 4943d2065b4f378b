/*
 * Reports dimensions from the stored asset and decodes pictures through PhotoLibraryFolder.
 */
#include "platform/services/ALAssetRepresentation.h"

#include "platform/foundation/Log.h"
#include "platform/ui/UIScreen.h"

CGSize ALAssetRepresentation::dimensions() const {
  return CGSizeMake(static_cast<CGFloat>(asset_.pixelWidth), static_cast<CGFloat>(asset_.pixelHeight));
}

CGImageRef ALAssetRepresentation::fullResolutionImage() const {
  NSError error;
  auto image = PhotoLibraryFolder::fullResolutionImage(asset_, &error);
  if (!image) LOG_WARN("photo library: {}: {}", asset_.relativePath, error.localizedDescription);
  return image;
}

CGImageRef ALAssetRepresentation::fullScreenImage() const {
  const auto& screen = UIScreen::mainScreen();
  const CGRect bounds = screen.bounds();
  // The target is the screen bounds in points times the scale; for example, 375×667 at scale 2
  // asks for 750×1334 pixels.
  const CGFloat scale = screen.scale();
  return PhotoLibraryFolder::fullScreenImage(asset_,
                                             CGSizeMake(bounds.size.width * scale, bounds.size.height * scale));
}
