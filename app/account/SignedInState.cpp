#include "app/account/SignedInState.h"

#include "app/base/storage/EncryptedPreferences.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/util/SafeStringForKey.h"
#include "platform/foundation/NSUserDefaults.h"

namespace SignedInState {

bool hasUsableToken(const Value& data) {
  const Value* token = findKey(data, PreferenceKeys::kAccessToken);
  if (!token || !(token->is_string() || token->is_number())) return false;
  const std::string text = SafeStringForKey::safeStringForKey(data, PreferenceKeys::kAccessToken);
  return !text.empty() && text != SafeStringForKey::kNilDescription;
}

void store(const Value& data, std::initializer_list<const char*> keys) {
  for (const char* key : keys) {
    if (findKey(data, key)) {
      EncryptedPreferences::setEncryptedValue_forKey(SafeStringForKey::safeStringForKey(data, key), key);
    } else {
      EncryptedPreferences::removeEncryptedValueForKey(key);
    }
  }
  NSUserDefaults::standardUserDefaults()->synchronize();
}

}  // namespace SignedInState
