/*
 * Boxes a rect as an object of four numbers and reads one back; a missing key reads as 0 and a
 * non-object as the zero rect.
 */
#include "platform/ui/NSValueGeometry.h"

namespace NSValue {

Value valueWithCGRect(const CGRect& rect) {
  return Value{{"x", rect.origin.x}, {"y", rect.origin.y}, {"width", rect.size.width}, {"height", rect.size.height}};
}

CGRect CGRectValue(const Value& value) {
  if (!value.is_object()) return CGRectZero;
  const auto read = [&](const char* key) {
    const Value* v = findKey(value, key);
    return v ? doubleValue(*v) : 0.0;
  };
  return CGRectMake(read("x"), read("y"), read("width"), read("height"));
}

}  // namespace NSValue
