#pragma once
// One-colour pictures for button backgrounds.

#include <memory>

#include "platform/foundation/Geometry.h"
#include "platform/foundation/UIColor.h"

class UIImage;

namespace PureColorImage {
// `size` points filled with the colour at the main screen's scale, not opaque.
std::shared_ptr<UIImage> getImageWithPureColor_size(const UIColor& color, CGSize size);
}  // namespace PureColorImage
