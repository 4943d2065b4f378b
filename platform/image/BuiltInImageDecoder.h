#pragma once
// The image layer's own decoders for JPEG, PNG and WebP, with the pixel limit
// of the settings in force when decoding.

#include "platform/image/ImageDecoder.h"
#include "platform/image/ImageFormat.h"

class BuiltInImageDecoder : public ImageDecoder {
 public:
  explicit BuiltInImageDecoder(ImageFormat format) : format_(format) {}

  bool canDecode(const Bytes& data) const override;
  [[nodiscard]] std::shared_ptr<UIImage> decode(const Bytes& data, NSError* error) const override;
  ImageFormat format() const { return format_; }

 private:
  ImageFormat format_;
};
