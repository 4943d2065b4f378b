#pragma once
// Scaling a picture down to a target size, and JPEG bytes.

#include <memory>

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Value.h"

class UIImage;

namespace Compress {
// Size types: 0 fills the target keeping the top or left part, 1 keeps the
// centre, 3 fits the whole picture inside the target (the result may be
// smaller along one side), any other value fills keeping the bottom or right
// part. Scaled lengths round halves away from zero. A picture already within
// the target (in pixels), or empty, is answered itself: never enlarged.
std::shared_ptr<UIImage> imageToScaleSize_withSizeType(const std::shared_ptr<UIImage>& image, CGSize size,
                                                       long sizeType);
// The picture shrunk to fit within `size` (points), proportions kept; one
// that already fits, or is empty, is answered itself.
std::shared_ptr<UIImage> scaleToSize(const std::shared_ptr<UIImage>& image, CGSize size);
// Quality 0-1.
Bytes imageJPEGRepresentationWithCompressionQuality(const std::shared_ptr<UIImage>& image, double quality);
}  // namespace Compress
