/*
 * Keeps one process-wide authorization record behind a mutex, which every library object and the
 * background enumeration read and write. An enumeration is recorded with ServiceCalls and then
 * runs on one serial queue. There it settles a not-determined status and reports refusal through
 * the failure block. Otherwise it hands over each album whose type bit is in the requested mask
 * and ends with a null group. Each library object owns a Watcher whose repeating main-run-loop
 * timer compares the folder's change signature and posts the change notification when it differs.
 */
#include "platform/services/ALAssetsLibrary.h"

#include <mutex>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/services/ServiceCalls.h"

namespace {

// One record for the whole process, so a status set here or by the first enumeration is seen by
// every library object; every access takes the mutex because enumeration reaches it from the
// background queue.
struct Access {
  std::mutex mutex;
  ALAuthorizationStatus status = ALAuthorizationStatusNotDetermined;
  bool grantWhenAsked = true;
};

Access& access() {
  static Access a;
  return a;
}

// One serial queue shared by all library objects, so enumerations run one after another in the
// order they were asked for.
dispatch_queue_t libraryQueue() {
  static const dispatch_queue_t queue = DispatchQueue::serial("ALAssetsLibrary");
  return queue;
}

// From enumeration only Denied or Restricted can reach here: NotDetermined is settled first and
// Authorized returns before any error is built.
NSError accessError(ALAuthorizationStatus status) {
  NSError error;
  error.domain = ALAssetsLibraryErrorDomain;
  if (status == ALAuthorizationStatusDenied) {
    error.code = ALAssetsLibraryAccessUserDeniedError;
    error.localizedDescription = "User denied access";
    error.localizedRecoverySuggestion = "The user has denied the application access to their media.";
  } else {
    error.code = ALAssetsLibraryAccessGloballyDeniedError;
    error.localizedDescription = "Global denied access";
    error.localizedRecoverySuggestion = "Access to media is restricted on this device.";
  }
  return error;
}

}  // namespace

// Looks at the folder on the main loop's clock; one per library object.
struct ALAssetsLibrary::Watcher {
  std::string signature;
  std::shared_ptr<NSTimer> timer;
};

ALAssetsLibrary::ALAssetsLibrary() : watcher_(std::make_shared<Watcher>()) {
  watcher_->signature = PhotoLibraryFolder::changeSignature();
  // The timer holds the Watcher only weakly; once the library object is gone, the next tick finds
  // nothing and invalidates the timer itself.
  std::weak_ptr<Watcher> weak = watcher_;
  auto timer = NSTimer::timerWithTimeInterval_repeats_block(kChangePollInterval, true, [weak](NSTimer& t) {
    auto watcher = weak.lock();
    if (!watcher) {
      t.invalidate();
      return;
    }
    std::string now = PhotoLibraryFolder::changeSignature();
    // The stored signature is replaced before posting, so one change posts one notification.
    if (now == watcher->signature) return;
    watcher->signature = std::move(now);
    NSNotificationCenter::defaultCenter().postNotificationName(ALAssetsLibraryChangedNotification);
  });
  NSRunLoop::mainRunLoop().addTimer(timer);
  watcher_->timer = timer;
}

ALAssetsLibrary::~ALAssetsLibrary() {
  if (watcher_->timer) watcher_->timer->invalidate();
}

ALAuthorizationStatus ALAssetsLibrary::authorizationStatus() {
  auto& a = access();
  std::lock_guard lock(a.mutex);
  return a.status;
}

void ALAssetsLibrary::setAuthorizationStatus(ALAuthorizationStatus status) {
  auto& a = access();
  std::lock_guard lock(a.mutex);
  a.status = status;
}

void ALAssetsLibrary::setGrantsAccessWhenAsked(bool grant) {
  auto& a = access();
  std::lock_guard lock(a.mutex);
  a.grantWhenAsked = grant;
}

void ALAssetsLibrary::resetForTesting() {
  auto& a = access();
  std::lock_guard lock(a.mutex);
  a.status = ALAuthorizationStatusNotDetermined;
  a.grantWhenAsked = true;
}

void ALAssetsLibrary::enumerateGroupsWithTypes_usingBlock_failureBlock(ALAssetsGroupType types, GroupBlock block,
                                                                       FailureBlock failure) {
  ServiceCalls::record(kService, "enumerateGroups", Value{{"types", types}});
  libraryQueue()->async([types, block = std::move(block), failure = std::move(failure)] {
    ALAuthorizationStatus status;
    {
      auto& a = access();
      std::lock_guard lock(a.mutex);
      // The first enumeration answers with the configured grant; the result sticks, so a later
      // setGrantsAccessWhenAsked has no effect until resetForTesting or setAuthorizationStatus.
      if (a.status == ALAuthorizationStatusNotDetermined)
        a.status = a.grantWhenAsked ? ALAuthorizationStatusAuthorized : ALAuthorizationStatusDenied;
      status = a.status;
    }
    // The status was copied under the lock, so the failure and group blocks run without holding
    // the mutex.
    if (status != ALAuthorizationStatusAuthorized) {
      LOG_INFO("photo library: access refused (status {})", static_cast<int>(status));
      if (failure) failure(accessError(status));
      return;
    }
    if (!block) return;
    bool stop = false;
    for (auto& album : PhotoLibraryFolder::albums()) {
      // For example, types ALAssetsGroupAlbum (2) skips a SavedPhotos album (16), since 16 & 2 is
      // 0, while ALAssetsGroupAll passes every album.
      if ((static_cast<ALAssetsGroupType>(album.type) & types) == 0) continue;
      block(std::make_shared<ALAssetsGroup>(std::move(album)), &stop);
      // A block that sets stop ends the enumeration without the final null call.
      if (stop) return;
    }
    block(nullptr, &stop);
  });
}
