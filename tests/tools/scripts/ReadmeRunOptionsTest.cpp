// The README shows every option `scripts/run --help` lists, so a newcomer
// reading it meets each one (the usage is the script's own header, read as
// --help prints it).

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/BuildPaths.h"

namespace {

std::string fileText(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The options of scripts/run's usage: its header's "#   --name" lines.
std::set<std::string> runOptions() {
  std::set<std::string> options;
  std::istringstream script(fileText(BuildPaths::sourceRoot() + "/scripts/run"));
  const std::regex option(R"(^#\s+(--[a-z][a-z-]*))");
  for (std::string line; std::getline(script, line);) {
    if (line.empty() || line.front() != '#') {
      if (!options.empty()) break;
      continue;
    }
    std::smatch found;
    if (std::regex_search(line, found, option)) options.insert(found[1]);
  }
  return options;
}

TEST(ReadmeRunOptionsTest, TheReadmeShowsEveryOptionOfScriptsRun) {
  const auto options = runOptions();
  ASSERT_TRUE(options.contains("--data-dir") && options.contains("--no-build")) << "the usage was read";
  const std::string readme = fileText(BuildPaths::sourceRoot() + "/README.md");
  for (const auto& option : options) {
    EXPECT_NE(readme.find("scripts/run " + option), std::string::npos) << option << " has no example in README.md";
  }
}

}  // namespace
