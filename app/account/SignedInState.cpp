#include "app/account/SignedInState.h"

#include "app/base/storage/PreferenceKeys.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/SafeStringForKey.h"

namespace SignedInState {

bool hasUsableToken(const Value& data) {
  const Value* token = findKey(data, PreferenceKeys::kAccessToken);
  if (!token || !(token->is_string() || token->is_number())) return false;
  const std::string text = SafeStringForKey::safeStringForKey(data, PreferenceKeys::kAccessToken);
  return SafeStringForKey::isPresent(text);
}

void store(const Value& data, std::initializer_list<const char*> keys) { SignedInAccount::store(data, keys); }

}  // namespace SignedInState
