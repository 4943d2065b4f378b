/*
 * Keeps the feedback client's app key, device id and shared instance in one process-wide record
 * guarded by a mutex. uuid answers from memory first, then from a file under the home folder, and
 * otherwise makes a new id in the 8-4-4-4-12 form and saves it; setUUID changes only the copy in
 * memory. Other calls are logged through ServiceCalls. resetForTesting clears the record but not
 * the saved file, so the next uuid() reads the old id back.
 */
#include "platform/services/UMFeedback.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>

#include "platform/foundation/NSPathUtilities.h"
#include "platform/foundation/PrivateFiles.h"
#include "platform/services/ServiceCalls.h"
#include "platform/services/UMFeedbackViewController.h"

namespace {

struct FeedbackState {
  std::mutex mutex;
  std::string appKey;
  std::string uuid;
  std::shared_ptr<UMFeedback> shared;
};

FeedbackState& feedbackState() {
  static FeedbackState s;
  return s;
}

std::string randomUUID() {
  std::random_device device;
  std::uniform_int_distribution<unsigned> digit(0, 15);
  std::string id = "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx";
  for (auto& c : id) {
    if (c != 'x' && c != 'y') continue;
    // Each 'x' becomes any hex digit and the 'y' becomes 8 to 11, written 8 to B. The '4' and the
    // hyphens are kept, giving 36 characters.
    const unsigned v = c == 'x' ? digit(device) : (8 + digit(device) % 4);
    c = "0123456789ABCDEF"[v];
  }
  return id;
}

}  // namespace

void UMFeedback::setAppkey(const std::string& appKey) {
  ServiceCalls::record(kService, "setAppkey", Value{{"appKey", appKey}});
  auto& s = feedbackState();
  std::lock_guard lock(s.mutex);
  s.appKey = appKey;
}

std::shared_ptr<UMFeedback> UMFeedback::sharedInstance() {
  auto& s = feedbackState();
  std::lock_guard lock(s.mutex);
  // Made lazily under the lock. After resetForTesting the next call makes a new instance, while
  // earlier holders keep the old one.
  if (!s.shared) s.shared = std::make_shared<UMFeedback>();
  return s.shared;
}

std::string UMFeedback::uuid() {
  auto& s = feedbackState();
  std::lock_guard lock(s.mutex);
  if (!s.uuid.empty()) return s.uuid;
  namespace fs = std::filesystem;
  const fs::path file = NSStringByAppendingPathComponent(NSHomeDirectory(), "Library/Feedback/device-id");
  std::ifstream in(file);
  std::string stored;
  // Only a first line of exactly 36 characters is accepted; anything else is replaced by a new id.
  // The mutex stays held through the file reads and writes.
  if (in && std::getline(in, stored) && stored.size() == 36) {
    s.uuid = stored;
    return s.uuid;
  }
  s.uuid = randomUUID();
  std::error_code ec;
  PrivateFiles::createFolders(file.parent_path(), ec);
  std::ofstream(file) << s.uuid << "\n";
  PrivateFiles::restrictFile(file.string());
  return s.uuid;
}

void UMFeedback::didReceiveRemoteNotification(const Value& userInfo) {
  ServiceCalls::record(kService, "didReceiveRemoteNotification", Value{{"userInfo", userInfo}});
}

std::shared_ptr<UIViewController> UMFeedback::feedbackModalViewController() {
  ServiceCalls::record(kService, "feedbackModalViewController");
  return std::make_shared<UMFeedbackViewController>();
}

void UMFeedback::setFeedbackViewController_shouldPush(const std::shared_ptr<UIViewController>& controller,
                                                      bool shouldPush) {
  // Only whether a controller was given is logged. The controller and the flag are kept on this
  // instance, not in the shared record.
  ServiceCalls::record(kService, "setFeedbackViewController",
                       Value{{"controller", controller != nullptr}, {"shouldPush", shouldPush}});
  controller_ = controller;
  shouldPush_ = shouldPush;
}

void UMFeedback::setUUID(const std::string& uuid) {
  auto& s = feedbackState();
  std::lock_guard lock(s.mutex);
  s.uuid = uuid;
}

std::string UMFeedback::appKey() {
  auto& s = feedbackState();
  std::lock_guard lock(s.mutex);
  return s.appKey;
}

void UMFeedback::resetForTesting() {
  auto& s = feedbackState();
  std::lock_guard lock(s.mutex);
  s.appKey.clear();
  s.uuid.clear();
  s.shared.reset();
}
