#pragma once
// What the sample server keeps, as a real server limits it: the size of a
// request's body, each name and free-text field it stores or searches by,
// and the pictures it stores. A call past a limit is refused and changes
// nothing.
//
// Bodies: an upload (a photo or an avatar as Base64 in the form) may be a few
// MB; every other form far less. A body past its limit is answered HTTP 413
// with a refusal envelope, its bytes thrown away as they come.
//
// Fields are judged as the app shows them (SampleTexts): one that does not
// show whole (no UTF-8, a control character; a name with an unassigned
// character, or of combining marks alone) is refused with
// {"status":0,"error_info":"评论含有无法显示的字符"}; one that must not be
// empty is refused when it is blank (blanks and invisible characters alone)
// as when it is absent; a name is counted and kept as it shows
// (SampleTexts::shownName: without the blanks at its ends and the invisible
// characters that are no part of an emoji), search words are counted
// without the blanks at their ends. Lengths are counted in UTF-16
// units, as the app counts when it caps what is typed (a Chinese character is
// one, an emoji outside the basic plane two); a field past its length is
// answered {"status":0,"error_info":"评论不能超过500个字"}.
//
// Pictures (a work's photo, an avatar) are kept only when the image host can
// show them: Base64 of a JPEG that decodes whole.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "tools/sample-server/Call.h"
#include "tools/sample-server/SampleTexts.h"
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

// A name or free-text field of some calls.
struct FieldLimit {
  // "Mod/act" of each call that takes the field.
  std::vector<std::string> calls;
  std::string field;
  // At most this many UTF-16 units.
  std::size_t units;
  // What it is, in the refusals: "评论" gives "评论不能超过500个字".
  std::string name;
  SampleTexts::Kind kind = SampleTexts::Kind::Text;
  // The refusal of a blank or absent field; empty where a blank one is taken.
  std::string emptyRefusal = {};
  // Whether an absent field is refused too (else only a blank one given).
  bool required = false;
};
// Every field limit, for the README and the tests.
const std::vector<FieldLimit>& fieldLimits();
// The refusal of a call with a field that does not show whole, is blank (or
// absent) where it must not be, or is past its length; nothing when every
// field is kept.
std::optional<ServerReply> refusalOfFields(const Call& call);

// The refusal of an upload that is not a picture, as every upload call gives it.
inline constexpr const char* kNotAPicture = "图片格式不正确";
// The JPEG of a Base64 upload when the image host can show it; nothing for
// any other text.
std::optional<Bytes> picture(const std::string& base64);

}  // namespace SampleLimits
