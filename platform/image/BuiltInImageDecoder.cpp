/*
 * Accepts only bytes that sniff as this decoder's own format, then hands them to
 * UIImage::imageWithData for the real decode.
 */
#include "platform/image/BuiltInImageDecoder.h"

#include "platform/image/ImageError.h"
#include "platform/image/UIImage.h"

bool BuiltInImageDecoder::canDecode(const Bytes& data) const {
  return ImageFormats::sniff(data.data(), data.size()) == format_;
}

std::shared_ptr<UIImage> BuiltInImageDecoder::decode(const Bytes& data, NSError* error) const {
  // Mismatched bytes fail here with ImageErrorNotAPicture, naming the expected format; matching
  // bytes leave error to the general decoder.
  if (!canDecode(data)) {
    setImageError(error, ImageErrorNotAPicture,
                  "the bytes are not a " + std::string(ImageFormats::name(format_)) + " picture");
    return nullptr;
  }
  return UIImage::imageWithData(data, error);
}
