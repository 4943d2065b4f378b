#pragma once
// Where the app keeps its own files. Everything lives under the platform's
// caches folder: "Resources" with its "Images" and "Datum" folders, which
// cache clearing removes whole.
//
// The three program folders are made whenever they are asked for and missing,
// so a work composed after cache clearing still finds its folders; paths
// follow the data root in force. Safe from any thread: the settings screen
// measures from a global queue while screens ask from the main thread.

#include <optional>
#include <string>

namespace Path {
// The user's caches folder (never made here).
std::string cacheDirectory();
// cacheDirectory/Resources, made with intermediate folders when nothing is
// there. A plain file in its place is left alone; the path is still answered.
std::string resourcesDirectory();
// resourcesDirectory/Images, made like resourcesDirectory.
std::string imageDirectory();
// resourcesDirectory/Datum, made like resourcesDirectory.
std::string dataDirectory();
std::string documentDirectory();
std::string applcationSuppportDirectory();
// The "file://" address of the user-domain folder of that search kind
// (NSSearchPathDirectory), or nothing for a kind the platform does not know.
std::optional<std::string> URLForDirectory(unsigned long directory);
std::string documentURL();
// The name a file or folder of one account's own goes by: "u" and the user
// id when it is short and plain, else "x" and the id's SHA-384 in hex, so
// that no id from the server reaches another path.
std::string accountName(const std::string& userId);
}  // namespace Path
