/*
 * Plain value types for 2-D geometry and transforms, with helper functions in the platform's
 * naming. Rectangles may have a negative width or height: the Min and Max getters and the width
 * and height getters normalise them, while Offset, Inset and UIEdgeInsetsInsetRect change the
 * stored origin and size as given. The transforms are row-vector matrices, so a point is
 * multiplied on the left and concatenation applies the first matrix first.
 */
#pragma once
// Points, sizes, rectangles, insets and transforms, in points, as doubles.

#include <algorithm>
#include <cmath>

using CGFloat = double;

struct CGPoint {
  CGFloat x = 0, y = 0;
  bool operator==(const CGPoint&) const = default;
};
struct CGSize {
  CGFloat width = 0, height = 0;
  bool operator==(const CGSize&) const = default;
};
struct CGRect {
  CGPoint origin;
  CGSize size;
  bool operator==(const CGRect&) const = default;
};
struct UIEdgeInsets {
  CGFloat top = 0, left = 0, bottom = 0, right = 0;
  bool operator==(const UIEdgeInsets&) const = default;
};
struct NSRange {
  unsigned long location = 0, length = 0;
  bool operator==(const NSRange&) const = default;
};
// All bits but the top one of an unsigned long, which is the largest value a signed long can hold.
constexpr unsigned long NSNotFound = static_cast<unsigned long>(-1) >> 1;

inline constexpr CGPoint CGPointMake(CGFloat x, CGFloat y) { return {x, y}; }
inline constexpr CGSize CGSizeMake(CGFloat w, CGFloat h) { return {w, h}; }
inline constexpr CGRect CGRectMake(CGFloat x, CGFloat y, CGFloat w, CGFloat h) { return {{x, y}, {w, h}}; }
inline constexpr UIEdgeInsets UIEdgeInsetsMake(CGFloat t, CGFloat l, CGFloat b, CGFloat r) { return {t, l, b, r}; }
inline constexpr NSRange NSMakeRange(unsigned long loc, unsigned long len) { return {loc, len}; }
inline constexpr CGRect CGRectZero{};
inline constexpr CGSize CGSizeZero{};
inline constexpr CGPoint CGPointZero{};

// A negative size extends back from the origin: origin x 10 with width -4 gives min x 6 and max x
// 10.
inline CGFloat CGRectGetMinX(const CGRect& r) { return std::min(r.origin.x, r.origin.x + r.size.width); }
inline CGFloat CGRectGetMinY(const CGRect& r) { return std::min(r.origin.y, r.origin.y + r.size.height); }
inline CGFloat CGRectGetMaxX(const CGRect& r) { return std::max(r.origin.x, r.origin.x + r.size.width); }
inline CGFloat CGRectGetMaxY(const CGRect& r) { return std::max(r.origin.y, r.origin.y + r.size.height); }
// The midpoint needs no normalising; 10 + (-4) / 2 = 8 is the middle of 6 to 10.
inline CGFloat CGRectGetMidX(const CGRect& r) { return r.origin.x + r.size.width / 2; }
inline CGFloat CGRectGetMidY(const CGRect& r) { return r.origin.y + r.size.height / 2; }
inline CGFloat CGRectGetWidth(const CGRect& r) { return std::fabs(r.size.width); }
inline CGFloat CGRectGetHeight(const CGRect& r) { return std::fabs(r.size.height); }
// Half-open: a point on the min edges is inside and one on the max edges is not, so adjacent
// rectangles never share a point.
inline bool CGRectContainsPoint(const CGRect& r, CGPoint p) {
  return p.x >= CGRectGetMinX(r) && p.x < CGRectGetMaxX(r) && p.y >= CGRectGetMinY(r) && p.y < CGRectGetMaxY(r);
}
// Strict comparisons: rectangles that only touch along an edge do not intersect.
inline bool CGRectIntersectsRect(const CGRect& a, const CGRect& b) {
  return CGRectGetMinX(a) < CGRectGetMaxX(b) && CGRectGetMinX(b) < CGRectGetMaxX(a) &&
         CGRectGetMinY(a) < CGRectGetMaxY(b) && CGRectGetMinY(b) < CGRectGetMaxY(a);
}
inline CGRect CGRectOffset(CGRect r, CGFloat dx, CGFloat dy) {
  r.origin.x += dx;
  r.origin.y += dy;
  return r;
}
// Positive dx and dy shrink the rectangle on both sides: x 0, width 10 inset by 2 becomes x 2,
// width 6.
inline CGRect CGRectInset(CGRect r, CGFloat dx, CGFloat dy) {
  return CGRectMake(r.origin.x + dx, r.origin.y + dy, r.size.width - 2 * dx, r.size.height - 2 * dy);
}
// Each inset moves its own edge inward; a negative inset grows the rectangle on that side.
inline CGRect UIEdgeInsetsInsetRect(CGRect r, UIEdgeInsets i) {
  return CGRectMake(r.origin.x + i.left, r.origin.y + i.top, r.size.width - i.left - i.right,
                    r.size.height - i.top - i.bottom);
}

// 2-D affine transform [a b 0; c d 0; tx ty 1].
struct CGAffineTransform {
  CGFloat a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  bool operator==(const CGAffineTransform&) const = default;
};
inline constexpr CGAffineTransform CGAffineTransformIdentity{};
// Matrix fields a, b, c, d, tx, ty in that order, matching the brace initialisation.
inline CGAffineTransform CGAffineTransformMakeScale(CGFloat sx, CGFloat sy) { return {sx, 0, 0, sy, 0, 0}; }
inline CGAffineTransform CGAffineTransformMakeTranslation(CGFloat tx, CGFloat ty) { return {1, 0, 0, 1, tx, ty}; }
// With y pointing down on screen, a positive angle turns clockwise; +x maps to (cos, sin).
inline CGAffineTransform CGAffineTransformMakeRotation(CGFloat angle) {
  return {std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 0, 0};
}
// The result applies t1 first and then t2, as the row-vector product t1 x t2 gives.
inline CGAffineTransform CGAffineTransformConcat(const CGAffineTransform& t1, const CGAffineTransform& t2) {
  return {t1.a * t2.a + t1.b * t2.c,           t1.a * t2.b + t1.b * t2.d,
          t1.c * t2.a + t1.d * t2.c,           t1.c * t2.b + t1.d * t2.d,
          t1.tx * t2.a + t1.ty * t2.c + t2.tx, t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}
inline CGPoint CGPointApplyAffineTransform(CGPoint p, const CGAffineTransform& t) {
  // Row vector [x y 1] times the matrix: tx and ty are added after the linear part.
  return {t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty};
}

// 3-D transform, row-major 4x4 as the platform lays it out.
struct CATransform3D {
  CGFloat m11 = 1, m12 = 0, m13 = 0, m14 = 0;
  CGFloat m21 = 0, m22 = 1, m23 = 0, m24 = 0;
  CGFloat m31 = 0, m32 = 0, m33 = 1, m34 = 0;
  CGFloat m41 = 0, m42 = 0, m43 = 0, m44 = 1;
  bool operator==(const CATransform3D&) const = default;
};
inline constexpr CATransform3D CATransform3DIdentity{};
inline CATransform3D CATransform3DMakeScale(CGFloat sx, CGFloat sy, CGFloat sz) {
  CATransform3D t;
  t.m11 = sx;
  t.m22 = sy;
  t.m33 = sz;
  return t;
}
// Translation sits in the fourth row, matching the row-vector layout of the 2-D transform.
inline CATransform3D CATransform3DMakeTranslation(CGFloat tx, CGFloat ty, CGFloat tz) {
  CATransform3D t;
  t.m41 = tx;
  t.m42 = ty;
  t.m43 = tz;
  return t;
}
// Exact comparison of all sixteen fields; a rounding error from a computed transform makes it not
// identity.
inline bool CATransform3DIsIdentity(const CATransform3D& t) { return t == CATransform3DIdentity; }
