#pragma once
// The fallback picture "180" (resources/180.png) as generated: a light grey
// 180 x 180 square with a darker frame in the middle, the stand-in for a
// work's thumbnail when none is cached. Running the app tests with
// ZAVO_WRITE_FALLBACK_PICTURE=1 writes the resource anew.

#include "platform/image/CGImage.h"

namespace FallbackPicture {
constexpr std::size_t kSide = 180;
CGImageRef pixels();
}  // namespace FallbackPicture
