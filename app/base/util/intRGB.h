#pragma once
// Colours from the 0-255 components the design gives.

#include "platform/foundation/UIColor.h"

namespace intRGB {
// Each component, alpha included, divided by 255.
UIColor colorWithRed_Green_Blue_Alpha(int red, int green, int blue, int alpha);
}  // namespace intRGB
