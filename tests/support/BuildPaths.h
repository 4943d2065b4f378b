#pragma once
// Where the checkout and the built programs are, for tests that read source
// files or start the app and the sample server. Only BuildPaths.cpp is given
// the absolute paths, so every test file compiles the same in any checkout.

#include <string>

namespace BuildPaths {

// The checkout's top folder.
std::string sourceRoot();
// The built app (empty when this build has none).
std::string app();
// The built sample server (empty when this build has none).
std::string sampleServer();

}  // namespace BuildPaths
