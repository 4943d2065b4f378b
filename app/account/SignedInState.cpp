#include "app/account/SignedInState.h"

#include "app/base/server/ReplyEnvelope.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/messages/ZavoNotificationCenter.h"

namespace SignedInState {

bool signIn(const ReplyEnvelope& envelope) {
  const Value* data = envelope.dataDictionary();
  // In the order the rest of the app expects them written.
  if (!data || !SignedInAccount::store(*data, {PreferenceKeys::kAccessToken, PreferenceKeys::kUserId,
                                               PreferenceKeys::kUserName, PreferenceKeys::kUserAvatar})) {
    return false;
  }
  ZavoNotificationCenter::startPostNotification();
  return true;
}

}  // namespace SignedInState
