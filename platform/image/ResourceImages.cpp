/*
 * Resolves an image name to a file among the chosen bundle's resources. find strips a known
 * extension, builds a short list of scale-suffixed candidate names, and asks the bundle for each
 * candidate with each extension. It returns the first path that is a regular file, together with
 * that candidate's scale. The bundle is shared state behind a mutex, and find reads it once per
 * search.
 */
#include "platform/image/ResourceImages.h"

#include <cmath>
#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/foundation/NSBundle.h"

namespace ResourceImages {

namespace {

bool endsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// "@2x" -> 2, "@3x" -> 3, anything else 0.
int scaleSuffix(const std::string& base) {
  // Only 2 and 3 are recognised, so "logo@4x" gets 0 and is treated as a plain base name.
  for (int n = 2; n <= 3; ++n) {
    if (endsWith(base, "@" + std::to_string(n) + "x")) return n;
  }
  return 0;
}

}  // namespace

namespace {
std::mutex bundleMutex;
std::shared_ptr<NSBundle> chosenBundle;
}  // namespace

// Returns a copy of the pointer taken under the lock, so a concurrent setBundle cannot release the
// bundle while a caller is still using it.
std::shared_ptr<NSBundle> bundle() {
  const std::lock_guard lock(bundleMutex);
  return chosenBundle ? chosenBundle : NSBundle::mainBundle();
}

// Passing nullptr clears the choice, and bundle() then falls back to the main bundle.
void setBundle(std::shared_ptr<NSBundle> bundle) {
  const std::lock_guard lock(bundleMutex);
  chosenBundle = std::move(bundle);
}

std::optional<Found> find(const std::string& name, CGFloat screenScale) {
  // Rejecting both separator kinds keeps every lookup a bare resource name.
  if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos) {
    return std::nullopt;  // a name never reaches outside the resources folder
  }
  std::string base = name;
  // With no recognised extension, all three are tried for each candidate in this order.
  std::vector<std::string> extensions = {".png", ".jpg", ".jpeg"};
  for (const std::string& ext : {std::string(".png"), std::string(".jpg"), std::string(".jpeg")}) {
    // The length test keeps a name like ".png" whole, so it is tried as a base with every
    // extension.
    if (endsWith(name, ext) && name.size() > ext.size()) {
      base = name.substr(0, name.size() - ext.size());
      extensions = {ext};
      break;
    }
  }
  std::vector<Found> candidates;
  // An explicit suffix yields exactly one candidate. For example, "weixin@2x" is tried only as
  // itself, at scale 2.
  if (const int n = scaleSuffix(base)) {
    candidates.push_back({base, static_cast<CGFloat>(n)});
  } else {
    // Order example: screen 3 gives "logo@3x" (3), then "logo" (1), then "logo@2x" (2). Screen 2
    // gives "logo@2x", then "logo". Screen 1 gives "logo", then "logo@2x". A scale of 2.6 rounds
    // to 3.
    const long screen = std::lround(screenScale);
    if (screen >= 2 && screen <= 3) candidates.push_back({base + "@" + std::to_string(screen) + "x", CGFloat(screen)});
    candidates.push_back({base, 1});
    if (screen != 2) candidates.push_back({base + "@2x", 2});
  }
  const auto resources = bundle();
  // The error_code overload does not throw: a path that cannot be checked simply counts as not a
  // file.
  std::error_code ec;
  for (const Found& candidate : candidates) {
    for (const std::string& ext : extensions) {
      const auto path = resources->pathForResource_ofType(candidate.path, ext);
      if (path && std::filesystem::is_regular_file(*path, ec)) return Found{*path, candidate.scale};
    }
  }
  return std::nullopt;
}

}  // namespace ResourceImages
