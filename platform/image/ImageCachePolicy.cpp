/*
 * Builds the cache policy from the shared settings' three bounds and puts the disk store in an
 * "ImageCache" folder under the user's caches folder, or under the home folder when no caches
 * folder is found.
 */
#include "platform/image/ImageCachePolicy.h"

#include "platform/foundation/NSPathUtilities.h"
#include "platform/foundation/Settings.h"

ImageCachePolicy ImageCachePolicy::fromSettings() {
  const Settings& settings = Settings::shared();
  ImageCachePolicy policy;
  policy.memoryBytes = settings.imageMemoryCacheBytes;
  policy.diskBytes = settings.imageDiskCacheBytes;
  policy.diskMaxAgeSeconds = settings.imageDiskCacheMaxAgeSeconds;
  const auto caches = NSSearchPathForDirectoriesInDomains(NSCachesDirectory, NSUserDomainMask, true);
  policy.diskPath = NSStringByAppendingPathComponent(caches.empty() ? NSHomeDirectory() : caches.front(), "ImageCache");
  return policy;
}
