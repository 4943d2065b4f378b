/*
 * Checks the order of affine transform composition, and rectangle edge rules for containment,
 * intersection, negative sizes and insets.
 */
#include "platform/foundation/Geometry.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

void expectPoint(CGPoint p, double x, double y) {
  EXPECT_NEAR(p.x, x, 1e-12);
  EXPECT_NEAR(p.y, y, 1e-12);
}

TEST(Geometry, ConcatAppliesTheFirstTransformFirst) {
  const auto scale = CGAffineTransformMakeScale(2, 3);
  const auto move = CGAffineTransformMakeTranslation(10, 20);
  // Scale then move: (1,1) to (2,3) to (12,23); move then scale: (11,21) to (22,63).
  expectPoint(CGPointApplyAffineTransform({1, 1}, CGAffineTransformConcat(scale, move)), 12, 23);
  expectPoint(CGPointApplyAffineTransform({1, 1}, CGAffineTransformConcat(move, scale)), 22, 63);
  // A quarter turn sends (1,0) to (0,1) only within the tolerance, since the cosine of pi/2 is not
  // exactly zero in doubles.
  expectPoint(CGPointApplyAffineTransform({1, 0}, CGAffineTransformMakeRotation(std::numbers::pi / 2)), 0, 1);
}

TEST(Geometry, RectEdgesAndNegativeSizes) {
  const CGRect r = CGRectMake(10, 20, 30, 40);
  EXPECT_TRUE(CGRectContainsPoint(r, {10, 20}));
  EXPECT_FALSE(CGRectContainsPoint(r, {40, 30})) << "the max edge is outside";
  // A negative width and height count back from the origin, so x spans 10 to 40 and y spans 20 to
  // 60.
  const CGRect flipped = CGRectMake(40, 60, -30, -40);
  EXPECT_EQ(CGRectGetMinX(flipped), 10);
  EXPECT_EQ(CGRectGetMaxY(flipped), 60);
  EXPECT_EQ(CGRectGetWidth(flipped), 30);
  EXPECT_TRUE(CGRectContainsPoint(flipped, {20, 30}));
  // The second rectangle starts at (39,59), inside the first, so they overlap by a 1 by 1 corner.
  EXPECT_TRUE(CGRectIntersectsRect(r, CGRectMake(39, 59, 5, 5)));
  EXPECT_FALSE(CGRectIntersectsRect(r, CGRectMake(40, 20, 5, 5))) << "touching edges do not intersect";
  // Insets are top 1, left 2, bottom 3, right 4: origin (10+2, 20+1), size (30-2-4, 40-1-3).
  EXPECT_EQ(UIEdgeInsetsInsetRect(r, UIEdgeInsetsMake(1, 2, 3, 4)), CGRectMake(12, 21, 24, 36));
}

}  // namespace
