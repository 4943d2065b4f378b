/*
 * Hands out the three paths the build defines as macros; a macro the build leaves undefined turns
 * into an empty path.
 */
#include "tests/support/BuildPaths.h"

#ifndef ZAVO_SOURCE_ROOT
#define ZAVO_SOURCE_ROOT ""
#endif
#ifndef ZAVO_APP
#define ZAVO_APP ""
#endif
#ifndef ZAVO_SAMPLE_SERVER
#define ZAVO_SAMPLE_SERVER ""
#endif

namespace BuildPaths {

std::string sourceRoot() { return ZAVO_SOURCE_ROOT; }
std::string app() { return ZAVO_APP; }
std::string sampleServer() { return ZAVO_SAMPLE_SERVER; }

}  // namespace BuildPaths
