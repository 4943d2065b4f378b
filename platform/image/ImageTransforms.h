#pragma once
// Scaling, cropping and turning pictures upright, each answering a new image
// (nearest-pixel sampling, as all drawing here). Sizes are in pixels of the
// result, which has scale 1 unless said otherwise.

#include <cstddef>
#include <memory>

#include "platform/foundation/Geometry.h"

class UIImage;

namespace ImageTransforms {

// Stretched to width x height pixels (proportions not kept), drawn upright;
// keeps alpha when the source has it. nullptr for an empty image or size.
std::shared_ptr<UIImage> scaled(const std::shared_ptr<UIImage>& image, std::size_t width, std::size_t height);
// The stored grid's pixels inside `pixelRect` (clipped), carrying the source's
// scale and orientation; nullptr when nothing is left.
std::shared_ptr<UIImage> cropped(const std::shared_ptr<UIImage>& image, CGRect pixelRect);
// The picture redrawn with its orientation applied: orientation up, the same
// scale. An upright image is answered as it is.
std::shared_ptr<UIImage> upright(const std::shared_ptr<UIImage>& image);

}  // namespace ImageTransforms
