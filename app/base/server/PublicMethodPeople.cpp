#include "app/base/server/PublicMethod.h"
#include "app/base/server/ServerOperation.h"
#include "app/base/storage/EncryptedPreferences.h"
#include "app/base/storage/PreferenceKeys.h"

void PublicMethod::getUserInfoWithUserID_CompetionBlock_responseBlock(const std::string& userId,
                                                                      CompletionBlock<UserObject> completion,
                                                                      ResponseBlock response) {
  Value parameters = Value::object();
  // Reached only while signed in; without a token the server refuses.
  if (auto token = EncryptedPreferences::decryptedValueForKey(PreferenceKeys::kAccessToken)) {
    parameters[PreferenceKeys::kAccessToken] = *token;
  }
  parameters["user_id"] = userId;
  ServerOperation::RecordOperation<UserObject> op;
  op.mod = "SjUserCenter";
  op.act = "user_profile";
  op.parameters = std::move(parameters);
  op.parse = UserObject::parseUserObjectWithDitionay;
  op.successText = ServerOperation::infoText();
  ServerOperation::standardOperation(std::move(op), std::move(completion), std::move(response));
}
