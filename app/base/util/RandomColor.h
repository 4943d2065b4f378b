#pragma once
// A colour chosen by a seed: the same seed always gives the same colour.

#include <cstdint>

#include "platform/foundation/UIColor.h"

namespace RandomColor {
// Red, green and blue are the first three draws of the C library's random
// generator seeded with `seed`, each over 2147483647 (red 0.5 should all
// three be 1). Drawn from a generator of its own, so the process-wide one
// is left as it was.
UIColor randomColorWithAlpha_seed(double alpha, std::uint32_t seed);
}  // namespace RandomColor
