#pragma once
// Whether a scroll offset has reached an edge of a list's content, for every
// end-of-list and top-of-list check (load-more controls, next pages asked by
// scrolling, older messages). Content heights carry fractions of a point
// (rows of 0.1 or 0.001, measured text), so an offset within half a point of
// the edge is at it; past it counts too (a finger pulls past an edge).

#include "platform/foundation/Geometry.h"

namespace ScrollEdge {

inline constexpr CGFloat tolerance = 0.5;

// At or past `end` (the largest offset the check names).
inline bool reachedEnd(CGFloat offset, CGFloat end) { return offset >= end - tolerance; }
// At or before `start` (the smallest offset the check names).
inline bool reachedStart(CGFloat offset, CGFloat start) { return offset <= start + tolerance; }

}  // namespace ScrollEdge
