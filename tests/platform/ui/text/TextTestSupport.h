/*
 * Lets GoogleTest print a CGSize as (55 x 12), a CGRect as its origin then its size, and an
 * NSRange as {location, length} when an EXPECT_EQ on them fails.
 */
#pragma once
// Readable failure messages for the geometry the text tests compare.

#include <ostream>

#include "platform/foundation/Geometry.h"

inline std::ostream& operator<<(std::ostream& out, const CGSize& s) {
  return out << "(" << s.width << " x " << s.height << ")";
}
inline std::ostream& operator<<(std::ostream& out, const CGRect& r) {
  return out << "(" << r.origin.x << ", " << r.origin.y << ", " << r.size.width << " x " << r.size.height << ")";
}
inline std::ostream& operator<<(std::ostream& out, const NSRange& r) {
  return out << "{" << r.location << ", " << r.length << "}";
}
