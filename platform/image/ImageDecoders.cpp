/*
 * Holds an ordered, mutex-guarded list of decoders and decodes bytes with the first one that
 * claims them. New decoders go to the front, so withBuiltIns, adding JPEG, then PNG, then WebP,
 * ends up asking WebP, PNG, JPEG in that order, and anything added later is asked before all
 * three.
 */
#include "platform/image/ImageDecoders.h"

#include <algorithm>

#include "platform/foundation/NoDestructor.h"
#include "platform/image/BuiltInImageDecoder.h"
#include "platform/image/ImageError.h"

std::shared_ptr<ImageDecoders> ImageDecoders::shared() {
  // Never destroyed: decoding on a worker may outlast the exit of main.
  static NoDestructor<std::shared_ptr<ImageDecoders>> instance(withBuiltIns());
  return *instance;
}

std::shared_ptr<ImageDecoders> ImageDecoders::withBuiltIns() {
  auto list = std::make_shared<ImageDecoders>();
  list->addDecoder(std::make_shared<BuiltInImageDecoder>(ImageFormat::JPEG));
  list->addDecoder(std::make_shared<BuiltInImageDecoder>(ImageFormat::PNG));
  list->addDecoder(std::make_shared<BuiltInImageDecoder>(ImageFormat::WebP));
  return list;
}

void ImageDecoders::addDecoder(std::shared_ptr<ImageDecoder> decoder) {
  if (!decoder) return;
  const std::lock_guard lock(mutex_);
  decoders_.insert(decoders_.begin(), std::move(decoder));
}

void ImageDecoders::removeDecoder(const std::shared_ptr<ImageDecoder>& decoder) {
  const std::lock_guard lock(mutex_);
  decoders_.erase(std::remove(decoders_.begin(), decoders_.end(), decoder), decoders_.end());
}

std::vector<std::shared_ptr<ImageDecoder>> ImageDecoders::decoders() const {
  const std::lock_guard lock(mutex_);
  return decoders_;
}

std::shared_ptr<UIImage> ImageDecoders::decode(const Bytes& data, NSError* error) const {
  // Iterates a copy taken under the lock, so decoding runs without holding mutex_ and a concurrent
  // add or remove does not disturb the loop.
  for (const auto& decoder : decoders()) {
    if (!decoder->canDecode(data)) continue;
    // Preset to a corruption error, so a decoder that fails without writing its own error still
    // reports one.
    NSError failure = makeImageError(ImageErrorCorrupt, "the picture could not be decoded");
    auto image = decoder->decode(data, &failure);
    if (!image && error) *error = failure;
    return image;
  }
  setImageError(error, ImageErrorNotAPicture,
                data.empty() ? "no bytes to decode" : "no decoder takes these bytes (not a picture)");
  return nullptr;
}
