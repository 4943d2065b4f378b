#pragma once
// The colours the screens share (RGB on 0-255).

#include "platform/foundation/UIColor.h"

namespace ZavoColors {
// Segmented controls, selected titles, underlines, confirm titles.
inline UIColor accentGreen() { return UIColor::rgb255(153, 199, 51); }
// Bars and cells.
inline UIColor barBackground() { return UIColor::rgb255(248, 248, 250); }
inline UIColor pageBackground() { return UIColor::rgb255(239, 239, 244); }
inline UIColor link() { return UIColor::rgb255(32, 69, 133); }
}  // namespace ZavoColors
