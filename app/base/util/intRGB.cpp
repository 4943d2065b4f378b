/*
 * Makes colours from 0-255 integer components, alpha included.
 */
#include "app/base/util/intRGB.h"

namespace intRGB {

UIColor colorWithRed_Green_Blue_Alpha(int red, int green, int blue, int alpha) {
  // Each component is divided by 255.0, so 255 gives 1.0 and 128 about 0.502.
  return UIColor::colorWithRed_green_blue_alpha(red / 255.0, green / 255.0, blue / 255.0, alpha / 255.0);
}

}  // namespace intRGB
