#pragma once
// A person as the server describes one, plus what the app keeps locally
// (avatarData, isSelf). Archived under NAME, NUM, URL, DESC and USERDATA;
// the avatar bytes and the three flags are not archived.

#include <memory>
#include <optional>
#include <string>

#include "app/base/model/UserData.h"
#include "platform/foundation/NSCoding.h"
#include "platform/foundation/Value.h"

class UserObject : public NSCoding {
 public:
  std::optional<std::string> userName;
  std::optional<std::string> descr;
  std::optional<std::string> avatarURL;
  std::optional<Bytes> avatarData;
  std::optional<std::string> user_id;
  // The signed-in user follows this person.
  bool isFollowed = false;
  // This person follows the signed-in user.
  bool isFollow = false;
  // A new empty record after init and parse; nullptr after restoring an
  // archive that has none.
  std::shared_ptr<UserData> userdata;
  bool isSelf = false;

  static std::shared_ptr<UserObject> init();
  static std::shared_ptr<UserObject> parseUserObjectWithDitionay(const Value& dictionary);

  std::string classForCoder() const override;
  void encodeWithCoder(NSCoder& coder) const override;
  static std::shared_ptr<UserObject> initWithCoder(NSCoder& coder);
};
