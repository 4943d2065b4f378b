#pragma once
// Telling picture formats apart by their first bytes. Only the signature is
// read, so a JPEG can never be taken for a WebP and the other way round.

#include <cstddef>
#include <cstdint>
#include <string_view>

enum class ImageFormat { Unknown, JPEG, PNG, WebP };

namespace ImageFormats {
ImageFormat sniff(const std::uint8_t* data, std::size_t size);
std::string_view name(ImageFormat format);
}  // namespace ImageFormats
