#pragma once
// Finding a named image among the application's resources.

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Geometry.h"

class NSBundle;

namespace ResourceImages {

struct Found {
  std::string path;
  CGFloat scale = 1;
};

// The bundle whose resources named images come from: the main bundle unless
// set (tests point it at a folder of their own; nullptr goes back to main).
std::shared_ptr<NSBundle> bundle();
void setBundle(std::shared_ptr<NSBundle> bundle);

// "logo", "logo.png", "weixin@2x": an explicit "@Nx" suffix keeps that file
// (scale N). Otherwise the variant for the screen's scale comes first, then
// the plain file, then "@2x". Without an extension .png, .jpg and .jpeg are
// tried in that order.
std::optional<Found> find(const std::string& name, CGFloat screenScale);

}  // namespace ResourceImages
