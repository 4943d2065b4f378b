#pragma once
// Runs the built app (or any program) as a person would from a terminal,
// with standard input from a file, and its output and log in files.

#include <optional>
#include <string>
#include <vector>

namespace AppProcess {

// The built app's path.
std::string appPath();
// Runs the program, with `environment` or else the test's own (see
// ChildProcess::start); answers its exit status, or -1 when it had to be
// stopped after `limitSeconds` of real time (-2: it could not start).
int run(std::vector<std::string> arguments, const std::string& inputPath, const std::string& outputPath,
        const std::string& logPath, int limitSeconds,
        const std::optional<std::vector<std::string>>& environment = std::nullopt);
std::string readFile(const std::string& path);

}  // namespace AppProcess
