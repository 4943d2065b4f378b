/*
 * Checks the shared file manager against a real temporary folder: existence and folder tests,
 * folder creation with and without parents, recursive removal, attributes and sorted listings,
 * whole-file reads and writes, and move and copy. Each test builds its files through TempFolder,
 * calls the manager, then reads the result back through the same manager. Failing calls are
 * expected to return false or nullopt and, when handed an NSError, to fill its description. The
 * atomic-write rename hook is set through a static call, so it outlives a test unless TearDown
 * clears it.
 */
#include "platform/foundation/NSFileManager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/foundation/AtomicFile.h"
#include "TempFolder.h"

namespace {

class NSFileManagerTest : public ::testing::Test {
 protected:
  // Clearing the hook here keeps an interrupting hook from one test from failing every later
  // atomic write.
  void TearDown() override { AtomicFile::setBeforeRenameHookForTesting(nullptr); }

  const std::shared_ptr<NSFileManager> files_ = NSFileManager::defaultManager();
  TempFolder folder_;
};

TEST_F(NSFileManagerTest, ExistenceTellsFilesFromFolders) {
  folder_.write("a/file.txt", "x");
  std::filesystem::create_symlink(folder_ / "a", folder_ / "link");
  const std::tuple<std::string, bool, bool> cases[] = {
      {folder_ / "a", true, true},
      {folder_ / "a/file.txt", true, false},
      {folder_ / "link", true, true},
      {folder_ / "missing", false, false},
      {"", false, false},
  };
  for (const auto& [path, exists, isDirectory] : cases) {
    // Starting from the opposite of the expected answer proves the call writes the flag, including
    // the missing and empty-path cases, where it must be set to false.
    bool dir = !isDirectory;
    // The symlink case expects true for both, so a link to a folder counts as a folder.
    EXPECT_EQ(files_->fileExistsAtPath(path, &dir), exists) << path;
    EXPECT_EQ(dir, isDirectory) << path;
  }
}

TEST_F(NSFileManagerTest, FoldersWithAndWithoutIntermediates) {
  NSError error;
  // Without intermediates the call fails because x and x/y do not exist yet.
  EXPECT_FALSE(files_->createDirectoryAtPath_withIntermediateDirectories(folder_ / "x/y/z", false, &error));
  EXPECT_TRUE(files_->createDirectoryAtPath_withIntermediateDirectories(folder_ / "x/y/z", true));
  // With intermediates, an existing folder is success; without them, as on the next line, it is a
  // failure.
  EXPECT_TRUE(files_->createDirectoryAtPath_withIntermediateDirectories(folder_ / "x/y/z", true)) << "already there";
  EXPECT_FALSE(files_->createDirectoryAtPath_withIntermediateDirectories(folder_ / "x/y/z", false));

  folder_.write("Caches/Resources", "a plain file where a folder should be");
  // A plain file standing where a folder should be fails the call even with intermediates allowed.
  EXPECT_FALSE(files_->createDirectoryAtPath_withIntermediateDirectories(folder_ / "Caches/Resources", true, &error));
  EXPECT_FALSE(files_->createDirectoryAtPath_withIntermediateDirectories(folder_ / "Caches/Resources/Datum", true));
  // error still holds the report from the call that passed it, and that report names the blocking
  // component.
  EXPECT_NE(error.localizedDescription.find("Resources"), std::string::npos);
}

TEST_F(NSFileManagerTest, RemovesWholeTreesAndReportsMissingOnes) {
  folder_.write("tree/a/b/c.jpg", "123");
  folder_.write("tree/d.txt", "4");
  // Removal is recursive: the nested file and the folders above it go in one call.
  EXPECT_TRUE(files_->removeItemAtPath(folder_ / "tree"));
  EXPECT_FALSE(files_->fileExistsAtPath(folder_ / "tree"));
  NSError error;
  // A second removal of the same path fails and explains why.
  EXPECT_FALSE(files_->removeItemAtPath(folder_ / "tree", &error));
  EXPECT_FALSE(error.localizedDescription.empty());
}

TEST_F(NSFileManagerTest, AttributesListingsAndFileSystemSizes) {
  folder_.write("t/b.txt", "12345");
  folder_.write("t/a/z.txt", "1");
  folder_.write("t/a/y/x.txt", "");
  const auto file = files_->attributesOfItemAtPath(folder_ / "t/b.txt");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->fileSize, 5u);
  EXPECT_EQ(file->fileType, NSFileType::Regular);
  // Only a lower bound is checked, since the exact time depends on when the test runs.
  EXPECT_GT(file->modificationDate, 1.6e9);
  EXPECT_EQ(files_->attributesOfItemAtPath(folder_ / "t/a")->fileType, NSFileType::Directory);
  EXPECT_EQ(files_->attributesOfItemAtPath(folder_ / "none"), std::nullopt);

  // Listings hold only immediate entries, sorted by name, so a listed before b.txt.
  EXPECT_EQ(files_->contentsOfDirectoryAtPath(folder_ / "t"), (std::vector<std::string>{"a", "b.txt"}));
  // Subpaths are relative to t, include folders as well as files, and come sorted: a, a/y,
  // a/y/x.txt, a/z.txt, b.txt.
  EXPECT_EQ(files_->subpathsOfDirectoryAtPath(folder_ / "t"),
            (std::vector<std::string>{"a", "a/y", "a/y/x.txt", "a/z.txt", "b.txt"}));
  // Asking for the subpaths of a plain file gives nullopt rather than an empty list.
  EXPECT_EQ(files_->subpathsOfDirectoryAtPath(folder_ / "t/b.txt"), std::nullopt);
  EXPECT_EQ(files_->contentsOfDirectoryAtPath(folder_ / "none"), std::nullopt);

  const auto fs = files_->attributesOfFileSystemForPath(folder_.path());
  ASSERT_TRUE(fs);
  EXPECT_GT(fs->systemSize, 0u);
  // Free space can never exceed the total size of the same file system.
  EXPECT_LE(fs->systemFreeSize, fs->systemSize);
  EXPECT_EQ(files_->attributesOfFileSystemForPath(folder_ / "none"), std::nullopt);
}

TEST_F(NSFileManagerTest, WritesAndReadsWholeFiles) {
  const std::string path = folder_ / "savedName.txt";
  // Both write modes are tried on the same path, so the second pass also checks that an existing
  // file is overwritten.
  for (const bool atomically : {true, false}) {
    ASSERT_TRUE(files_->writeString_toFile_atomically("李雷", path, atomically));
    EXPECT_EQ(files_->stringWithContentsOfFile(path), "李雷");
  }
  // The zero byte in the middle must survive the round trip.
  const Bytes jpeg = {0xff, 0xd8, 0x00, 0xff, 0xd9};
  ASSERT_TRUE(files_->writeData_toFile_atomically(jpeg, folder_ / "savedAvatar.jpg", true));
  EXPECT_EQ(files_->contentsAtPath(folder_ / "savedAvatar.jpg"), jpeg);
  NSError error;
  // Reading these bytes as text fails instead of returning a partial string.
  EXPECT_EQ(files_->stringWithContentsOfFile(folder_ / "savedAvatar.jpg", &error), std::nullopt) << "not UTF-8";
  EXPECT_EQ(files_->contentsAtPath(folder_ / "none", &error), std::nullopt);
  EXPECT_EQ(files_->contentsAtPath(folder_.path(), &error), std::nullopt) << "a folder";
  // Writing into folders that do not exist fails; the write does not create parents.
  EXPECT_FALSE(files_->writeData_toFile_atomically(jpeg, folder_ / "no/such/folder/f", true, &error));
}

TEST_F(NSFileManagerTest, AtomicWriteInterruptedKeepsTheOldContent) {
  const std::string path = folder_ / "followList.plist";
  ASSERT_TRUE(files_->writeString_toFile_atomically("old", path, true));
  // The hook sees the final target path and aborts only writes aimed at this file, returning false
  // just before the rename.
  AtomicFile::setBeforeRenameHookForTesting([&](const std::string& target) { return target != path; });
  EXPECT_FALSE(files_->writeString_toFile_atomically("new", path, true));
  EXPECT_EQ(files_->stringWithContentsOfFile(path), "old");
  // The folder lists only the target, so the interrupted write left no temporary file behind.
  EXPECT_EQ(files_->contentsOfDirectoryAtPath(folder_.path()), (std::vector<std::string>{"followList.plist"}));
}

TEST_F(NSFileManagerTest, MoveAndCopyNeverReplace) {
  folder_.write("a", "A");
  folder_.write("b", "B");
  // An existing destination makes both move and copy fail, and b keeps its content.
  EXPECT_FALSE(files_->moveItemAtPath_toPath(folder_ / "a", folder_ / "b"));
  EXPECT_FALSE(files_->copyItemAtPath_toPath(folder_ / "a", folder_ / "b"));
  EXPECT_EQ(files_->stringWithContentsOfFile(folder_ / "b"), "B");
  EXPECT_TRUE(files_->copyItemAtPath_toPath(folder_ / "a", folder_ / "c"));
  // A move to a free name succeeds and removes the source, while the copy before it left a in
  // place.
  EXPECT_TRUE(files_->moveItemAtPath_toPath(folder_ / "a", folder_ / "d"));
  EXPECT_EQ(files_->stringWithContentsOfFile(folder_ / "d"), "A");
  EXPECT_FALSE(files_->fileExistsAtPath(folder_ / "a"));
}

}  // namespace
