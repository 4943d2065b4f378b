#pragma once
// Pictures decoded once ahead of drawing: drawn into a bitmap of their size
// (scale 1), so later drawing needs no further decoding.

#include <memory>
#include <string>

#include "platform/foundation/Value.h"

class UIImage;

namespace Utility {
// The picture redrawn upright at scale 1; nothing gives nothing.
std::shared_ptr<UIImage> decode(const std::shared_ptr<UIImage>& image);
// WebP bytes only: any other format gives nothing.
std::shared_ptr<UIImage> fastImageWithData(const Bytes& data);
// A picture file in any format the platform decodes.
std::shared_ptr<UIImage> fastImageWithContentsOfFile(const std::string& path);
}  // namespace Utility
