/*
 * Recognizes JPEG, PNG and WebP from their leading signature bytes, and names formats for
 * messages.
 */
#include "platform/image/ImageFormat.h"

#include <cstring>

namespace ImageFormats {

ImageFormat sniff(const std::uint8_t* data, std::size_t size) {
  if (!data) return ImageFormat::Unknown;
  // Each check first makes sure enough bytes are present (3, 8 and 12), so short input yields
  // Unknown instead of reading past the end.
  if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return ImageFormat::JPEG;
  static constexpr std::uint8_t kPNG[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (size >= 8 && std::memcmp(data, kPNG, 8) == 0) return ImageFormat::PNG;
  // WebP needs both the container tag at the start and the format tag at offset 8.
  if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WEBP", 4) == 0) {
    return ImageFormat::WebP;
  }
  return ImageFormat::Unknown;
}

std::string_view name(ImageFormat format) {
  switch (format) {
    case ImageFormat::JPEG: return "JPEG";
    case ImageFormat::PNG: return "PNG";
    case ImageFormat::WebP: return "WebP";
    case ImageFormat::Unknown: break;
  }
  return "unknown";
}

}  // namespace ImageFormats
