#pragma once
// What the sample server keeps, as a real server limits it: the size of a
// request's body and the length of each free-text field it stores or
// searches by. A call past a limit is refused and changes nothing.
//
// Bodies: an upload (a photo or an avatar as Base64 in the form) may be a few
// MB; every other form far less. A body past its limit is answered HTTP 413
// with a refusal envelope, its bytes thrown away as they come.
//
// Fields are counted in UTF-16 units, as the app counts when it caps what is
// typed (a Chinese character is one, an emoji outside the basic plane two).
// A field past its length is answered {"status":0,"error_info":"评论不能超过500个字"}.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "tools/sample-server/Call.h"
#include "tools/sample-server/ServerReply.h"

namespace SampleLimits {

// The largest body of an upload call (uploadImg, register_avatar, edit_profile).
inline constexpr std::size_t kUploadBodyBytes = 8 * 1024 * 1024;
// The largest body of any other call.
inline constexpr std::size_t kFormBodyBytes = 256 * 1024;

// The largest body a call of mod/act (from the request's query) may send.
std::size_t bodyLimit(const std::string& mod, const std::string& act);
// The reply to a body past its limit: HTTP 413 with a refusal envelope.
ServerReply bodyTooLarge(std::size_t limit);

// A free-text field of some calls, at most `units` UTF-16 units long.
struct FieldLimit {
  // "Mod/act" of each call that takes the field.
  std::vector<std::string> calls;
  std::string field;
  std::size_t units;
  // What it is, in the refusal: "评论" gives "评论不能超过500个字".
  std::string name;
};
// Every field limit, for the README and the tests.
const std::vector<FieldLimit>& fieldLimits();
// The refusal of a call with a field past its length; nothing when every
// field is within its length.
std::optional<ServerReply> refusalOfLongFields(const Call& call);

}  // namespace SampleLimits
