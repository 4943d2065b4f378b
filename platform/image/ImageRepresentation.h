#pragma once
// Encoded forms of an image. Both encode the picture as it is seen: an image
// with an orientation other than up is redrawn upright first, since neither
// form carries the orientation. Empty bytes for an image without pixels.

#include <memory>

#include "platform/foundation/Value.h"

class UIImage;

// Quality 0-1 (codec quality round(q x 100), at least 1); alpha is dropped.
Bytes UIImageJPEGRepresentation(const std::shared_ptr<UIImage>& image, double compressionQuality);
Bytes UIImagePNGRepresentation(const std::shared_ptr<UIImage>& image);
