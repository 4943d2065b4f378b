#pragma once
// A photo redrawn upright from the orientation value the photo library
// stored with it (0 up, 1 down, 2 left, 3 right, 4-7 their mirrored forms).

#include <memory>

class UIImage;

namespace Rotation {
// The stored pixel grid redrawn upright at scale 1; the left and right forms
// swap width and height. A value outside 0-7 (damaged metadata) is taken as
// up. Nothing for an image without pixels.
std::shared_ptr<UIImage> imageRotatedByDirection(const std::shared_ptr<UIImage>& image, int direction);
}  // namespace Rotation
