#pragma once
// The photo library over a folder of pictures (PhotoLibraryFolder). Group
// enumeration runs on the library's own background queue, as the platform
// may: the albums in the platform's order (other albums first, the camera
// roll last), then one call without a group; or, without access, the failure
// block there. Access starts not determined; the first enumeration asks, and
// the answer the stand-in is set to give then sticks.
//
// While a library object lives, the folder is looked at every
// kChangePollInterval seconds on the main run loop's clock; when anything in
// it changed, ALAssetsLibraryChangedNotification is posted on the main thread.

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Error.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/ALAssetsGroup.h"

enum ALAuthorizationStatus {
  ALAuthorizationStatusNotDetermined = 0,
  ALAuthorizationStatusRestricted = 1,
  ALAuthorizationStatusDenied = 2,
  ALAuthorizationStatusAuthorized = 3,
};

inline constexpr const char* ALAssetsLibraryChangedNotification = "ALAssetsLibraryChangedNotification";
inline constexpr const char* ALAssetsLibraryErrorDomain = "ALAssetsLibraryErrorDomain";
inline constexpr long ALAssetsLibraryAccessUserDeniedError = -3311;
inline constexpr long ALAssetsLibraryAccessGloballyDeniedError = -3312;

class ALAssetsLibrary {
 public:
  static inline const std::string kService = "ALAssetsLibrary";
  static constexpr NSTimeInterval kChangePollInterval = 1.0;

  using GroupBlock = std::function<void(const std::shared_ptr<ALAssetsGroup>& group, bool* stop)>;
  using FailureBlock = std::function<void(const NSError& error)>;

  ALAssetsLibrary();
  ~ALAssetsLibrary();
  ALAssetsLibrary(const ALAssetsLibrary&) = delete;
  ALAssetsLibrary& operator=(const ALAssetsLibrary&) = delete;

  static ALAuthorizationStatus authorizationStatus();

  void enumerateGroupsWithTypes_usingBlock_failureBlock(ALAssetsGroupType types, GroupBlock block,
                                                        FailureBlock failure);

  // ---- The stand-in's settings
  static void setAuthorizationStatus(ALAuthorizationStatus status);
  // The user's answer when first asked: grant (YES) or deny.
  static void setGrantsAccessWhenAsked(bool grant);
  static void resetForTesting();

 private:
  struct Watcher;
  std::shared_ptr<Watcher> watcher_;
};
