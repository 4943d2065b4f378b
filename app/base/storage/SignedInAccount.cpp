#include "app/base/storage/SignedInAccount.h"

#include <algorithm>
#include <atomic>
#include <string_view>

#include "app/base/model/ReadingRules.h"
#include "app/base/storage/CoreDataManager.h"
#include "app/base/storage/EncryptedPreferences.h"
#include "app/base/storage/Path.h"
#include "app/base/storage/PreferenceKeys.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSUserDefaults.h"

namespace {

constexpr const char* kSignedInKeys[] = {PreferenceKeys::kAccessToken, PreferenceKeys::kUserId,
                                         PreferenceKeys::kUserName, PreferenceKeys::kUserAvatar};

// Atomic: a request may be posted from another thread and reads it then.
std::atomic<std::uint64_t>& generationCounter() {
  static std::atomic<std::uint64_t> counter = 0;
  return counter;
}

void removeFile(const std::string& path) {
  const auto files = NSFileManager::defaultManager();
  if (!files->fileExistsAtPath(path)) return;
  NSError error;
  if (!files->removeItemAtPath(path, &error)) LOG_WARN("account file {} stays: {}", path, error.description());
}

// What the sign-in reply gives for a key, as kept: null as the empty text,
// the name only from a text, the others as plain texts (an id sent as a
// number by its digits). A list or a dictionary keeps nothing: no "<null>"
// or dump is kept in the account's file, shown as its name or sent back as
// its token.
std::optional<std::string> keptValue(const Value& data, const char* key) {
  const Value* value = findKey(data, key);
  if (value == nullptr) return std::nullopt;
  if (value->is_null()) return std::string();
  if (std::string_view(key) == PreferenceKeys::kUserName) return Reading::name(data, key);
  return Reading::plain(data, key);
}

}  // namespace

std::optional<std::string> SignedInAccount::accessToken() {
  return EncryptedPreferences::decryptedValueForKey(PreferenceKeys::kAccessToken);
}

std::string SignedInAccount::token() { return accessToken().value_or(""); }

void SignedInAccount::addToken(Value& form) {
  if (const auto token = accessToken()) form[PreferenceKeys::kAccessToken] = *token;
}

std::optional<std::string> SignedInAccount::userId() {
  return EncryptedPreferences::decryptedValueForKey(PreferenceKeys::kUserId);
}

std::optional<std::string> SignedInAccount::userName() {
  return EncryptedPreferences::decryptedValueForKey(PreferenceKeys::kUserName);
}

std::optional<std::string> SignedInAccount::userAvatar() {
  return EncryptedPreferences::decryptedValueForKey(PreferenceKeys::kUserAvatar);
}

bool SignedInAccount::isSignedIn() { return accessToken().has_value(); }

bool SignedInAccount::isSignIn(const Value& data) {
  const auto user = Reading::identifier(data, PreferenceKeys::kUserId);
  return Reading::identifier(data, PreferenceKeys::kAccessToken) && user && isAccountId(*user);
}

bool SignedInAccount::isAccountId(std::string_view id) {
  // Written as the server writes ids: no sign, no leading zero, no point.
  if (id.empty() || id.size() > kLongestAccountId || id.front() == '0') return false;
  return std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool SignedInAccount::store(const Value& data, std::initializer_list<const char*> keys) {
  if (!isSignIn(data)) {
    LOG_WARN("sign-in data without its token or user id: nothing stored");
    return false;
  }
  const std::optional<std::string> arriving = keptValue(data, PreferenceKeys::kUserId);
  if (!arriving || arriving != userId()) {
    // Another account (or an unknown one): nothing of the earlier one stays.
    for (const char* key : kSignedInKeys) EncryptedPreferences::removeEncryptedValueForKey(key);
    clearAccountData();
  }
  for (const char* key : keys) {
    if (const auto value = keptValue(data, key)) {
      EncryptedPreferences::setEncryptedValue_forKey(*value, key);
    } else {
      EncryptedPreferences::removeEncryptedValueForKey(key);
    }
  }
  NSUserDefaults::standardUserDefaults()->synchronize();
  NSNotificationCenter::defaultCenter().postNotificationName(kDidChangeNotification);
  return true;
}

void SignedInAccount::signOut() {
  for (const char* key : kSignedInKeys) EncryptedPreferences::removeEncryptedValueForKey(key);
  clearAccountData();
  NSNotificationCenter::defaultCenter().postNotificationName(kDidChangeNotification);
}

void SignedInAccount::clearAccountData() {
  for (const std::string& path : accountFiles()) removeFile(path);
  const auto defaults = NSUserDefaults::standardUserDefaults();
  for (const std::string& key : accountPreferenceKeys()) defaults->removeObjectForKey(key);
  defaults->synchronize();
  CoreDataManager::removeAccountRecords();
  ++generationCounter();
  LOG_INFO("account data cleared");
}

std::uint64_t SignedInAccount::generation() { return generationCounter(); }

std::vector<std::string> SignedInAccount::accountFiles() {
  const std::string images = Path::imageDirectory() + "/";
  const std::string data = Path::dataDirectory() + "/";
  return {images + kSavedAvatarFile, images + kSavedCoverFile, data + kSavedNameFile,
          data + kSavedInfoFile,     data + kFansListFile,     data + kFollowListFile};
}

std::vector<std::string> SignedInAccount::accountPreferenceKeys() {
  return {kFollowListPreference, PreferenceKeys::kIsBindingPhone};
}
