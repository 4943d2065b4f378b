// The disk store's size and age bounds, under the manual clock.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/foundation/RunLoop.h"
#include "platform/image/ImageDiskCache.h"

namespace {

namespace fs = std::filesystem;

// Switches to the manual clock so file ages move only when RunLoopTesting::advance is called, and
// gives each process its own folder, emptied before and after every test.
class ImageDiskCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Clock::useManualClock();
    folder_ = fs::temp_directory_path() / ("image-disk-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
  }
  void TearDown() override {
    Clock::useSystemClock();
    fs::remove_all(folder_);
  }
  fs::path folder_;
};

TEST_F(ImageDiskCacheTest, StoresReadsAndReplacesByKey) {
  // The arguments are the folder, a size bound in bytes and a maximum age in seconds, as the later
  // tests use them.
  ImageDiskCache disk(folder_.string(), 10'000, 100);
  EXPECT_FALSE(disk.read("http://h/a.webp").has_value());
  ASSERT_TRUE(disk.store("http://h/a.webp", Bytes(10, 1)));
  // Storing the same key again replaces the file: the total below is 25 + 5 = 30, not 40.
  ASSERT_TRUE(disk.store("http://h/a.webp", Bytes(25, 2)));
  ASSERT_TRUE(disk.store("http://h/b.webp?x=1&y=../../etc", Bytes(5, 3)));
  EXPECT_EQ(disk.read("http://h/a.webp"), Bytes(25, 2));
  EXPECT_TRUE(disk.exists("http://h/b.webp?x=1&y=../../etc"));
  // The key carries a query and parent-directory segments, yet its file lands directly in the
  // folder.
  EXPECT_EQ(fs::path(disk.pathForKey("http://h/b.webp?x=1&y=../../etc")).parent_path(), folder_)
      << "a key never steers the file outside the folder";
  EXPECT_EQ(disk.totalSize(), 30);
  EXPECT_EQ(disk.count(), 2u);
  disk.remove("http://h/a.webp");
  EXPECT_FALSE(disk.exists("http://h/a.webp"));
  EXPECT_EQ(disk.totalSize(), 5);
}

TEST_F(ImageDiskCacheTest, OldestStoredGoFirstWhenOverTheSizeBound) {
  // Size bound of 1000 bytes, with an age bound too large to matter here.
  ImageDiskCache disk(folder_.string(), 1000, 1e9);
  for (const char* key : {"1", "2", "3", "4"}) {
    ASSERT_TRUE(disk.store(key, Bytes(400, 0)));
    // Each store gets its own clock tick, so the stores have a strict order of age.
    RunLoopTesting::advance(1);
    EXPECT_LE(disk.totalSize(), 1000);
  }
  // The third store reaches 1200 bytes and drops key 1; the fourth reaches 1200 again and drops
  // key 2, leaving 800.
  EXPECT_FALSE(disk.exists("1"));
  EXPECT_FALSE(disk.exists("2"));
  EXPECT_TRUE(disk.exists("3"));
  EXPECT_TRUE(disk.exists("4"));
}

TEST_F(ImageDiskCacheTest, FilesOlderThanTheMaximumAgeAreGone) {
  // Old is stored at second 0 and young at second 30; at second 60 old sits exactly at the
  // 60-second bound and stays, and at second 61 it is gone.
  ImageDiskCache disk(folder_.string(), 1'000'000, 60);
  ASSERT_TRUE(disk.store("old", Bytes(100, 0)));
  RunLoopTesting::advance(30);
  ASSERT_TRUE(disk.store("young", Bytes(50, 0)));
  RunLoopTesting::advance(30);
  EXPECT_TRUE(disk.exists("old")) << "exactly the maximum age is still fresh";
  RunLoopTesting::advance(1);
  EXPECT_FALSE(disk.exists("old"));
  EXPECT_FALSE(disk.read("old").has_value());
  EXPECT_TRUE(disk.exists("young"));
  EXPECT_EQ(disk.totalSize(), 50);
  // At second 121 young is 91 seconds old, so the store ends empty.
  RunLoopTesting::advance(60);
  EXPECT_EQ(disk.totalSize(), 0);
  EXPECT_EQ(disk.count(), 0u);
}

TEST_F(ImageDiskCacheTest, RemoveAllEmptiesTheFolder) {
  ImageDiskCache disk(folder_.string(), 1'000'000, 100);
  // Clearing a folder that does not exist yet must not fail.
  disk.removeAll();  // nothing there yet
  ASSERT_TRUE(disk.store("a", Bytes(10, 0)));
  disk.removeAll();
  EXPECT_EQ(disk.totalSize(), 0);
  ASSERT_TRUE(disk.store("b", Bytes(10, 0))) << "the folder comes back on the next store";
  EXPECT_EQ(disk.totalSize(), 10);
}

}  // namespace
