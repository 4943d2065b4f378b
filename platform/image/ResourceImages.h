#pragma once
// Finding a named image among the application's resources.

#include <optional>
#include <string>

#include "platform/foundation/Geometry.h"

namespace ResourceImages {

struct Found {
  std::string path;
  CGFloat scale = 1;
};

// The resources folder: $ZAVO_RESOURCES, else the source tree's resources/.
std::string directory();

// "logo", "logo.png", "weixin@2x": an explicit "@Nx" suffix keeps that file
// (scale N). Otherwise the variant for the screen's scale comes first, then
// the plain file, then "@2x". Without an extension .png, .jpg and .jpeg are
// tried in that order.
std::optional<Found> find(const std::string& name, CGFloat screenScale);

}  // namespace ResourceImages
