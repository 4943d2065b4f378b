// The app's data is its user's alone: folders it makes are 0700 and files it
// writes 0600, whatever the umask, while folders that were there keep theirs.

#include "platform/foundation/PrivateFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSFileManager.h"
#include "TempFolder.h"

namespace {

unsigned modeOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 01000;  // absent
  return st.st_mode & 0777;
}

class PrivateFilesTest : public ::testing::Test {
 protected:
  // A lenient umask, as a shell usually sets, so the modes come from the code.
  void SetUp() override {
    saved_ = ::umask(022);
    ::chmod(folder_.path().c_str(), 0755);
  }
  void TearDown() override { ::umask(saved_); }

  TempFolder folder_;
  mode_t saved_ = 022;
};

TEST_F(PrivateFilesTest, NewFoldersArePrivateAndOldOnesKeepTheirMode) {
  const auto files = NSFileManager::defaultManager();
  ASSERT_TRUE(files->createDirectoryAtPath_withIntermediateDirectories(folder_ / "a/b/c", true));
  for (const char* made : {"a", "a/b", "a/b/c"}) EXPECT_EQ(modeOf(folder_ / made), 0700u) << made;
  EXPECT_EQ(modeOf(folder_.path()), 0755u) << "a folder that was there is left alone";
  ASSERT_TRUE(files->createDirectoryAtPath_withIntermediateDirectories(folder_ / "single", false));
  EXPECT_EQ(modeOf(folder_ / "single"), 0700u);
  // Making it again is no failure; a file in the way is.
  EXPECT_TRUE(files->createDirectoryAtPath_withIntermediateDirectories(folder_ / "a/b/c", true));
  TempFolder::write_to(folder_ / "plain", "x");
  std::error_code ec;
  EXPECT_FALSE(PrivateFiles::createFolders(folder_ / "plain/below", ec));
  EXPECT_TRUE(ec);
}

TEST_F(PrivateFilesTest, WrittenFilesArePrivate) {
  const auto files = NSFileManager::defaultManager();
  const Bytes data = {1, 2, 3};
  ASSERT_TRUE(files->writeData_toFile_atomically(data, folder_ / "atomic", true));
  ASSERT_TRUE(files->writeData_toFile_atomically(data, folder_ / "plain", false));
  ASSERT_TRUE(AtomicFile::write(folder_ / "direct", "x"));
  ASSERT_TRUE(AtomicFile::write(folder_ / "chosen", "x", 0640));
  EXPECT_EQ(modeOf(folder_ / "atomic"), 0600u);
  EXPECT_EQ(modeOf(folder_ / "plain"), 0600u);
  EXPECT_EQ(modeOf(folder_ / "direct"), 0600u);
  EXPECT_EQ(modeOf(folder_ / "chosen"), 0640u) << "a mode asked for is kept";

  Log::setFile(folder_ / "logs/app.log");
  LOG_WARN("a line for the file");
  Log::setFile("");
  EXPECT_EQ(modeOf(folder_ / "logs"), 0700u);
  EXPECT_EQ(modeOf(folder_ / "logs/app.log"), 0600u);
}

}  // namespace
