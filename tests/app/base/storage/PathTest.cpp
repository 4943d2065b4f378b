// The app's folders under the caches folder and the sizes the settings
// screen shows.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/base/storage/Addtions.h"
#include "app/base/storage/Path.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSFileManager.h"
#include "tests/app/base/AppTestSupport.h"

namespace fs = std::filesystem;

namespace {

class PathTest : public AppTest {
 protected:
  // The expected caches folder under this test's data root.
  std::string caches() const { return dataRoot_->path() + "/Library/Caches"; }
  static bool isFolder(const std::string& path) { return fs::is_directory(path); }
};

TEST_F(PathTest, FoldersAreMadeOnRequestAndAgainAfterClearing) {
  EXPECT_EQ(Path::cacheDirectory(), caches());
  // Asking for the caches folder creates nothing below it.
  EXPECT_FALSE(fs::exists(caches() + "/Resources"));

  // Each folder is made the first time it is asked for: Datum exists now, while Images does not
  // yet.
  EXPECT_EQ(Path::dataDirectory(), caches() + "/Resources/Datum");
  EXPECT_TRUE(isFolder(caches() + "/Resources/Datum"));
  EXPECT_FALSE(fs::exists(caches() + "/Resources/Images"));
  EXPECT_EQ(Path::imageDirectory(), caches() + "/Resources/Images");
  EXPECT_TRUE(isFolder(caches() + "/Resources/Images"));

  // Cache clearing removes the whole resources folder; a work composed
  // afterwards must still find its folders.
  ASSERT_TRUE(NSFileManager::defaultManager()->removeItemAtPath(Path::resourcesDirectory()));
  // The resources folder was just removed. Asking for the data folder makes it again, so the write
  // still succeeds.
  EXPECT_TRUE(NSFileManager::defaultManager()->writeString_toFile_atomically(
      "小明", Path::dataDirectory() + "/savedName.txt", true));
  EXPECT_TRUE(isFolder(Path::imageDirectory()));
  EXPECT_EQ(TempFolder::read(caches() + "/Resources/Datum/savedName.txt"), "小明");
}

TEST_F(PathTest, PlainFileInPlaceOfTheFolderIsLeftAlone) {
  // A plain file named Resources is kept. The paths are still returned, but no folder replaces the
  // file and Datum is not created.
  dataRoot_->write("Library/Caches/Resources", "not a folder");
  EXPECT_EQ(Path::resourcesDirectory(), caches() + "/Resources");
  EXPECT_EQ(TempFolder::read(caches() + "/Resources"), "not a folder");
  EXPECT_EQ(Path::dataDirectory(), caches() + "/Resources/Datum");
  EXPECT_FALSE(fs::exists(caches() + "/Resources/Datum"));
}

TEST_F(PathTest, FirstRequestsFromSeveralThreadsAllGetTheFolder) {
  std::atomic<int> answered{0};
  std::atomic<int> wrong{0};
  const std::string expected = caches() + "/Resources/Images";
  // Eight first requests run on the global queue while the main thread also asks. Each must get
  // the path and find the folder already there.
  for (int i = 0; i < 8; ++i) {
    DispatchQueue::global()->async([&] {
      if (Path::imageDirectory() != expected || !isFolder(expected)) ++wrong;
      ++answered;
    });
  }
  EXPECT_EQ(Path::imageDirectory(), expected);
  RunLoopTesting::runUntilIdle();
  EXPECT_EQ(answered, 8);
  EXPECT_EQ(wrong, 0);
}

TEST_F(PathTest, OtherUserFolders) {
  EXPECT_EQ(Path::documentDirectory(), dataRoot_->path() + "/Documents");
  EXPECT_EQ(Path::applcationSuppportDirectory(), dataRoot_->path() + "/Library/Application Support");
  // 4 answers with the Application Support folder as a file URL, with its space written as %20. An
  // unknown number such as 99 gives nullopt.
  EXPECT_EQ(Path::URLForDirectory(4), "file://" + dataRoot_->path() + "/Library/Application%20Support/");
  EXPECT_EQ(Path::documentURL(), "file://" + dataRoot_->path() + "/Documents/");
  EXPECT_EQ(Path::URLForDirectory(99), std::nullopt);
  // Asking makes none of them.
  EXPECT_FALSE(fs::exists(dataRoot_->path() + "/Documents"));
}

TEST_F(PathTest, SizesOfFilesAndTrees) {
  const std::string root = Path::resourcesDirectory();
  dataRoot_->write("Library/Caches/Resources/Datum/savedName.txt", std::string(10, 'n'));
  dataRoot_->write("Library/Caches/Resources/Images/savedAvatar.jpg", std::string(1000, 'a'));
  dataRoot_->write("Library/Caches/Resources/Images/tempImage/photos[0].jpg", std::string(2345, 'p'));
  // An empty subfolder adds nothing to the sizes.
  fs::create_directories(root + "/Images/empty");

  // Sizes are sums of file bytes. Images holds 1000 + 2345 = 3345, and the whole tree adds the
  // 10-byte name file for 3355. A missing path measures 0, and no path measures the home folder,
  // which here holds only these files.
  const struct {
    const char* name;
    std::optional<std::string> path;
    std::uint64_t size;
  } cases[] = {
      {"one file", root + "/Images/savedAvatar.jpg", 1000},
      {"a folder and its sub-folders", root + "/Images", 3345},
      {"the whole tree", root, 3355},
      {"an empty folder", root + "/Images/empty", 0},
      {"nothing there", root + "/missing", 0},
      {"no path: the home folder", std::nullopt, 3355},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Addtions::sizeAtPath(c.path), c.size);
  }
  EXPECT_GT(Addtions::systemTotalSize(), 0u);
  // Free space can never be more than the total.
  EXPECT_LE(Addtions::systemFreeSize(), Addtions::systemTotalSize());
}

}  // namespace
