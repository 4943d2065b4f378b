#include "tests/support/TestDataRoot.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/Settings.h"

namespace TestDataRoot {

namespace {

namespace fs = std::filesystem;

// Set by a test program for the programs it starts: a test program started
// by a test (a death test's second run) keeps its folders in the first's,
// which removes them, and leaves the person's folder to the first to watch.
constexpr const char* kProgramFolderVariable = "ZAVO_TEST_PROGRAM_FOLDER";

struct State {
  // The program's folder ("" until installed) and its default data root in it.
  std::string folder;
  std::string dataRoot;
  std::atomic<unsigned> made{0};
  // The person's folders and what each held at the start.
  std::map<std::string, std::map<std::string, std::string>> watched;
};

State& state() {
  static State s;
  return s;
}

// A new folder "<kind>-N" in the program's.
std::string freshFolder(const char* kind) {
  State& s = state();
  const std::string path = s.folder + "/" + kind + "-" + std::to_string(++s.made);
  std::error_code failed;
  fs::create_directories(path, failed);
  return path;
}

// An entry's kind, size and time of change: what a write alters.
std::string describe(const fs::path& path) {
  struct stat facts{};
  if (::lstat(path.c_str(), &facts) != 0) return "gone";
  std::ostringstream out;
  out << std::oct << facts.st_mode << std::dec << ' ' << facts.st_size << ' ' << facts.st_mtim.tv_sec << '.'
      << facts.st_mtim.tv_nsec;
  return out.str();
}

// Everything under `folder`, by path relative to it ("." the folder itself);
// empty when there is no such folder.
std::map<std::string, std::string> listing(const std::string& folder) {
  std::map<std::string, std::string> entries;
  std::error_code failed;
  if (!fs::exists(fs::symlink_status(folder, failed))) return entries;
  entries["."] = describe(folder);
  for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, failed), end;
       !failed && it != end; it.increment(failed)) {
    entries[it->path().lexically_relative(folder).string()] = describe(it->path());
  }
  return entries;
}

std::string changes(const std::map<std::string, std::string>& before, const std::map<std::string, std::string>& after) {
  std::set<std::string> paths;
  for (const auto& [path, facts] : before) paths.insert(path);
  for (const auto& [path, facts] : after) paths.insert(path);
  std::string said;
  for (const auto& path : paths) {
    const auto was = before.find(path);
    const auto is = after.find(path);
    if (was != before.end() && is != after.end() && was->second == is->second) continue;
    said += "\n  " + path + (was == before.end() ? " (added)" : is == after.end() ? " (removed)" : " (changed)");
  }
  return said;
}

void useDataRoot(const std::string& root) {
  Settings settings = Settings::shared();
  settings.dataRoot = root;
  Settings::set(settings);
  NSUserDefaults::resetStandardUserDefaults();
}

void removeProgramFolder() {
  std::error_code failed;
  fs::remove_all(state().folder, failed);
}

// Each test in a fresh data root, made before its fixture and dropped after.
class EachTestItsOwnRoot : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    root_ = freshFolder("test");
    useDataRoot(root_);
  }
  void OnTestEnd(const testing::TestInfo&) override {
    useDataRoot(state().dataRoot);
    std::error_code failed;
    fs::remove_all(root_, failed);
  }

  std::string root_;
};

// After the last test: the person's folders are as they were.
class PersonsFoldersUntouched : public testing::Environment {
  void TearDown() override {
    for (const auto& [folder, before] : state().watched) {
      const std::string changed = changes(before, listing(folder));
      if (!changed.empty()) {
        ADD_FAILURE() << "the person's data folder " << folder
                      << " changed while the tests ran (every test must use a data root of its own; or did"
                         " another program write there meanwhile?):"
                      << changed;
      }
    }
  }
};

// A new folder "<name>-XXXXXX" in `parent`; ends the program when none can be made.
std::string madeFolder(const fs::path& parent, const char* name) {
  std::string pattern = (parent / (std::string(name) + "-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror(("zavo tests: no folder for the data roots in " + parent.string()).c_str());
    std::exit(1);
  }
  return pattern;
}

}  // namespace

void install() {
  State& s = state();
  if (!s.folder.empty()) return;
  const char* parent = std::getenv(kProgramFolderVariable);
  std::error_code failed;
  if (parent != nullptr && *parent != '\0' && fs::is_directory(parent, failed)) {
    s.folder = madeFolder(parent, "program");
  } else {
    // The person's folders: the default data root in this environment, and
    // the one under the home folder when $ZAVO_DATA_DIR moved it elsewhere.
    const std::string chosen = Settings::defaults().dataRoot;
    ::unsetenv(kVariable);
    for (const std::string& folder : {chosen, Settings::defaults().dataRoot}) s.watched[folder] = listing(folder);
    const fs::path temporary = fs::temp_directory_path(failed);
    s.folder = madeFolder(failed ? fs::path("/tmp") : temporary, "zavo-tests");
    std::atexit(removeProgramFolder);
    ::setenv(kProgramFolderVariable, s.folder.c_str(), 1);
    testing::AddGlobalTestEnvironment(new PersonsFoldersUntouched);
  }
  s.dataRoot = s.folder + "/data";
  ::setenv(kVariable, s.dataRoot.c_str(), 1);
  // The temporary folder too: what a test, the code under test or a program
  // it starts leaves there (a folder written into again after its test took
  // it away, a killed program's) goes with the program's folder.
  const std::string temporary = s.folder + "/tmp";
  fs::create_directories(temporary, failed);
  if (!failed) ::setenv("TMPDIR", temporary.c_str(), 1);
  useDataRoot(s.dataRoot);
  testing::UnitTest::GetInstance()->listeners().Append(new EachTestItsOwnRoot);
}

std::string forChild() {
  if (state().folder.empty()) return {};
  return freshFolder("child");
}

}  // namespace TestDataRoot
