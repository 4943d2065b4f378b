#pragma once
// Geometry boxed in dynamic values, as notification user infos carry it
// (the keyboard's frames): {"x", "y", "width", "height"}.

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Value.h"

namespace NSValue {

Value valueWithCGRect(const CGRect& rect);
// The zero rect for anything that is not a boxed rect.
CGRect CGRectValue(const Value& value);

}  // namespace NSValue
