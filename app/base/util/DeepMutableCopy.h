#pragma once
// A dictionary copy that can be changed at every level without touching the
// original. Values are held by value, so a plain copy is already deep.

#include "platform/foundation/Value.h"

namespace DeepMutableCopy {
Value mutableDeepCopy(const Value& dictionary);
}  // namespace DeepMutableCopy
