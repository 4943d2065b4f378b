#pragma once
// The loader's decoders, asked in order: the most recently added first, then
// the built-in ones (WebP, PNG, JPEG). The first whose canDecode accepts the
// bytes decodes them; there is no second try with another decoder. The app
// adds its own WebP decoder this way. Safe to use from any thread.

#include <memory>
#include <mutex>
#include <vector>

#include "platform/image/ImageDecoder.h"

class ImageDecoders {
 public:
  // The list the shared loader uses.
  static std::shared_ptr<ImageDecoders> shared();
  // A list holding only the built-in decoders.
  static std::shared_ptr<ImageDecoders> withBuiltIns();

  void addDecoder(std::shared_ptr<ImageDecoder> decoder);
  void removeDecoder(const std::shared_ptr<ImageDecoder>& decoder);
  std::vector<std::shared_ptr<ImageDecoder>> decoders() const;

  // nullptr with an error in ImageErrorDomain when no decoder takes the bytes
  // or the one that does fails.
  [[nodiscard]] std::shared_ptr<UIImage> decode(const Bytes& data, NSError* error) const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<ImageDecoder>> decoders_;
};
