#pragma once
// Errors of the image layer: decoding, encoding and the loader's own refusals.
// Network failures keep the URL loading domain and code they arrived with.

#include <string>

#include "platform/foundation/Error.h"

inline constexpr const char* ImageErrorDomain = "ImageErrorDomain";

enum ImageErrorCode : long {
  // The bytes are not a JPEG, PNG or WebP picture (or no decoder takes them).
  ImageErrorNotAPicture = 1,
  // The header was readable but the picture is damaged or cut short.
  ImageErrorCorrupt = 2,
  // The header declares more pixels than Settings::maxImagePixels allows.
  ImageErrorTooLarge = 3,
  // Encoding failed (no pixels, or the codec refused).
  ImageErrorEncodeFailed = 4,
  // The loader was given an empty address.
  ImageErrorBadAddress = 5,
  // The address failed before and the load did not ask to retry it.
  ImageErrorFailedAddress = 6,
};

inline NSError makeImageError(ImageErrorCode code, std::string message) {
  return NSError{ImageErrorDomain, code, std::move(message)};
}

// Writes the error when the caller asked for it.
inline void setImageError(NSError* out, ImageErrorCode code, std::string message) {
  if (out) *out = makeImageError(code, std::move(message));
}
