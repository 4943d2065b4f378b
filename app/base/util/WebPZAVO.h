#pragma once
// The app's own WebP decoder for pictures from the image host: premultiplied
// RGBA when the picture has alpha, else RGB, the decoder's buffer handed to
// the bitmap without a copy.

#include <memory>

#include "platform/foundation/Value.h"

class UIImage;

namespace WebPZAVO {
// Nothing for bytes that are not a WebP picture, a damaged one, or one over
// the image layer's pixel limit (Settings::maxImagePixels).
std::shared_ptr<UIImage> zavo_imageWithWebPData(const Bytes& data);
}  // namespace WebPZAVO
