/*
 * Checks where the sandbox folders resolve under a test data root, and how paths are joined and
 * tildes expanded. ScopedDataRoot sets the root for the scope of a test, and every expected
 * absolute path is built from it. With expansion on, search results are absolute under the root;
 * with it off, they start with ~/, and expanding that gives the same absolute path.
 */
#include "platform/foundation/NSPathUtilities.h"

#include <gtest/gtest.h>

#include "TempFolder.h"

namespace {

TEST(NSPathUtilities, SandboxFoldersLiveUnderTheDataRoot) {
  const ScopedDataRoot root;
  const std::tuple<NSSearchPathDirectory, std::string> cases[] = {
      {NSCachesDirectory, "Library/Caches"},
      {NSDocumentDirectory, "Documents"},
      {NSApplicationSupportDirectory, "Library/Application Support"},
      {NSLibraryDirectory, "Library"},
  };
  for (const auto& [kind, relative] : cases) {
    EXPECT_EQ(NSSearchPathForDirectoriesInDomains(kind, NSUserDomainMask, true),
              std::vector<std::string>{root / relative});
    EXPECT_EQ(NSSearchPathForDirectoriesInDomains(kind, NSUserDomainMask, false),
              std::vector<std::string>{"~/" + relative});
    EXPECT_EQ(NSStringByExpandingTildeInPath("~/" + relative), root / relative);
  }
  // A domain mask of zero matches no domain, so the result is empty.
  EXPECT_TRUE(NSSearchPathForDirectoriesInDomains(NSCachesDirectory, NSSearchPathDomainMask{0}, true).empty());
  EXPECT_EQ(NSHomeDirectory(), root.path());
  // The temporary folder keeps a trailing slash.
  EXPECT_EQ(NSTemporaryDirectory(), root / "tmp/");
}

TEST(NSPathUtilities, JoiningPutsExactlyOneSlash) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"/a", "b", "/a/b"}, {"/a/", "b", "/a/b"}, {"/a", "/b", "/a/b"}, {"/", "b", "/b"},
      {"", "b", "b"},      {"/a", "", "/a"},     {"~", "x", "~/x"},
  };
  for (const auto& [path, component, expected] : cases) {
    EXPECT_EQ(NSStringByAppendingPathComponent(path, component), expected) << path << " + " << component;
  }
  // Only a leading ~ followed by a slash, or a bare ~, is expanded; a tilde in the middle or ~user
  // stays as written.
  EXPECT_EQ(NSStringByExpandingTildeInPath("/abs/~/x"), "/abs/~/x");
  EXPECT_EQ(NSStringByExpandingTildeInPath("~user"), "~user");
}

}  // namespace
