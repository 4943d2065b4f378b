// The memory store's byte bound and least-recently-used order.

#include <gtest/gtest.h>

#include "platform/image/ImageMemoryCache.h"
#include "platform/image/UIImage.h"

namespace {

// w x 1 RGB: 3 x w bytes.
std::shared_ptr<UIImage> costing(std::size_t bytes) {
  // Width is bytes / 3 by integer division on a single row, so costing(120) is a 40 × 1 RGB grid
  // of exactly 120 bytes.
  return UIImage::imageWithPixels(bytes / 3, 1, CGPixelFormat::RGB8, Bytes(bytes));
}

TEST(ImageMemoryCacheTest, EvictsTheLeastRecentlyUsedToStayWithinTheBound) {
  ImageMemoryCache cache(300);
  cache.setImage("a", costing(120));
  cache.setImage("b", costing(120));
  ASSERT_NE(cache.image("a"), nullptr);  // a is now the most recent
  // Adding c brings the total to 360, over the bound of 300; b, untouched since it was set, goes
  // first, and that one eviction already fits: 240.
  cache.setImage("c", costing(120));
  EXPECT_TRUE(cache.contains("a"));
  EXPECT_FALSE(cache.contains("b"));
  EXPECT_TRUE(cache.contains("c"));
  EXPECT_EQ(cache.totalCost(), 240);
}

TEST(ImageMemoryCacheTest, ReplacingAndRemovingKeepTheTotalRight) {
  ImageMemoryCache cache(1000);
  cache.setImage("a", costing(300));
  // Replacing a key takes the old cost out before adding the new one: 600, not 300 + 600.
  cache.setImage("a", costing(600));
  EXPECT_EQ(cache.totalCost(), 600);
  EXPECT_EQ(cache.count(), 1u);
  // Setting nullptr drops the entry together with its cost.
  cache.setImage("a", nullptr);
  EXPECT_EQ(cache.totalCost(), 0);
  cache.setImage("b", costing(300));
  cache.remove("b");
  // Removing a key that is already gone leaves the total alone.
  cache.remove("b");
  EXPECT_EQ(cache.totalCost(), 0);
  cache.setImage("empty", UIImage::init());
  EXPECT_FALSE(cache.contains("empty")) << "an image without pixels is not kept";
}

TEST(ImageMemoryCacheTest, AnImageLargerThanTheBoundIsNotKeptAndEvictsNothing) {
  ImageMemoryCache cache(300);
  cache.setImage("a", costing(150));
  cache.setImage("huge", costing(301));
  EXPECT_FALSE(cache.contains("huge"));
  EXPECT_TRUE(cache.contains("a"));
}

TEST(ImageMemoryCacheTest, LoweringTheBoundEvictsAtOnce) {
  ImageMemoryCache cache(900);
  for (const char* key : {"a", "b", "c"}) cache.setImage(key, costing(300));
  // The three images total 900; to fit 400, a and then b go, oldest first, leaving c alone at 300.
  cache.setLimit(400);
  EXPECT_EQ(cache.count(), 1u);
  EXPECT_TRUE(cache.contains("c"));
  EXPECT_LE(cache.totalCost(), 400);
}

}  // namespace
