#pragma once
// The app's sandbox folders, all under the data root that the settings choose
// (Settings::dataRoot, which plays the platform's home folder):
//   caches               <root>/Library/Caches
//   application support  <root>/Library/Application Support
//   documents            <root>/Documents
//   library              <root>/Library
//   temporary            <root>/tmp
// The search answers one path per folder kind; none is made by asking.

#include <string>
#include <string_view>
#include <vector>

enum NSSearchPathDirectory : unsigned long {
  NSLibraryDirectory = 1,
  NSDocumentDirectory = 2,
  NSCachesDirectory = 3,
  NSApplicationSupportDirectory = 4,
};

enum NSSearchPathDomainMask : unsigned long {
  NSUserDomainMask = 1,
};

// The folder of that kind in the user domain (an empty list for another
// domain or an unknown kind). Without `expandTilde` the home part is "~".
std::vector<std::string> NSSearchPathForDirectoriesInDomains(NSSearchPathDirectory directory,
                                                             NSSearchPathDomainMask domains, bool expandTilde);
// The data root.
std::string NSHomeDirectory();
// "<root>/tmp/", ending in "/" as the platform's does.
std::string NSTemporaryDirectory();
// "~" or "~/..." with the home folder in place of "~"; other paths unchanged.
std::string NSStringByExpandingTildeInPath(std::string_view path);
// Joins with exactly one "/" between the two parts.
std::string NSStringByAppendingPathComponent(std::string_view path, std::string_view component);
