#pragma once
// A picture redrawn at another size (scale 1).

#include <memory>

#include "platform/foundation/Geometry.h"

class UIImage;

namespace ScaleImage {
// Its size in points times the ratio.
std::shared_ptr<UIImage> scaleImage_withRatio(const std::shared_ptr<UIImage>& image, float ratio);
// Stretched to `size`; proportions are not kept.
std::shared_ptr<UIImage> scaleImage_toSize(const std::shared_ptr<UIImage>& image, CGSize size);
}  // namespace ScaleImage
