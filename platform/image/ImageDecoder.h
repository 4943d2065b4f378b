#pragma once
// One way of turning downloaded bytes into an image. The loader asks its
// decoders in turn (see ImageDecoders); decode runs off the main loop, on any
// thread, so implementations must not touch shared state unguarded.

#include <memory>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

class UIImage;

class ImageDecoder {
 public:
  virtual ~ImageDecoder() = default;
  // Whether these bytes are this decoder's format (a look at the signature).
  virtual bool canDecode(const Bytes& data) const = 0;
  // nullptr with `error` set (when given) for bytes it cannot make a picture of.
  [[nodiscard]] virtual std::shared_ptr<UIImage> decode(const Bytes& data, NSError* error) const = 0;
};
