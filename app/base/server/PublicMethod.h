#pragma once
// The server-call layer: class-level operations only, one per server module
// and action, plus the address builders of the server and of the image host.
// Every operation posts and returns at once; its results arrive on the main
// loop through its callbacks, each called at most once (see
// ServerOperation.h for the shared envelope handling). The sources are split
// by family: PublicMethod.cpp (addresses, texts), PublicMethodImages.cpp
// (picture addresses), PublicMethodPeople.cpp (users).

#include <optional>
#include <string>
#include <string_view>

#include "app/base/model/UserObject.h"
#include "app/base/server/ServerCallbacks.h"

class PublicMethod {
 public:
  PublicMethod() = delete;

  // The server address for a module and an action, inserted verbatim:
  // <serverAddress>?app=<appValue>&mod=<mod>&act=<act>.
  static std::string getPortPostAddressWithMod_act(std::string_view mod, std::string_view act);
  // The text, or the empty text for nil.
  static std::string notNilStr(const std::optional<std::string>& text);

  // ---- Users
  // SjUserCenter/user_profile with the stored access_token and the user id:
  // the CompletionBlock gets the UserObject of data, then the ResponseBlock
  // (YES, info); a refusal gives only (NO, error_info); a transport failure
  // (NO, "") and the toast "网络连接失败!".
  static void getUserInfoWithUserID_CompetionBlock_responseBlock(const std::string& userId,
                                                                 CompletionBlock<UserObject> completion,
                                                                 ResponseBlock response);

  // ---- Picture addresses on the image host, by display size. A path that
  // is empty or "(null)" has no address (a list skips it, a single picture
  // shows its placeholder); characters that cannot stand in an address
  // (blanks, Chinese, ...) are percent-encoded, anything else is kept as it is.
  // host + "/" + path + "!w720.jpg": pictures handed to sharing.
  static std::optional<std::string> getImageP720AddressShareWithSuburl(std::string_view path);
  // host + "/" + path + "!w720.webp".
  static std::optional<std::string> getImageP720AddressWithSuburl(std::string_view path);
  // The same 720-wide picture as P720.
  static std::optional<std::string> getImageP1080AddressWithSuburl(std::string_view path);
  // The same 720-wide picture as P720.
  static std::optional<std::string> getImageP350AddressWithSuburl(std::string_view path);
  // host + "/" + path + "!168x168.webp": thumbnails.
  static std::optional<std::string> getImageP168AddressWithSuburl(std::string_view path);
  // host + path + "!168x168.webp", no "/" added (avatars; paths begin with "/").
  static std::optional<std::string> getImageP100AddressWithSuburl(std::string_view path);
};
