/*
 * Returns an independent Value that the caller may change freely.
 */
#include "app/base/util/DeepMutableCopy.h"

namespace DeepMutableCopy {

Value mutableDeepCopy(const Value& dictionary) { return dictionary; }

}  // namespace DeepMutableCopy
