// An edit of the signed-in user's profile whose ending is unknown, settled
// by a read of the own profile (SjUserCenter/user_profile answered about the
// signed-in user, from whichever screen: 我的, 基本信息, the own profile
// page, or the read made again as a screen appears). It holds the edit:
// every screen that shows the name, intro or avatar reads the profile again
// (PublicMethod::postProfileChanged). It holds something else: the edit did
// not happen, and the screens already show what the server holds. Refused
// as gone ("用户不存在"), the account it was made in has gone from the
// server: nothing is left to tell, and the edit is let go like any kind's.

#include <cstdint>

#include "app/base/model/ReadingRules.h"
#include "app/base/server/ItemStateUnknownKinds.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Additions.h"
#include "platform/foundation/Log.h"

namespace ItemState {

Value ProfileEdit::facts() const { return {{"field", field}, {"value", value}, {"before", before}}; }

bool ProfileEdit::heldBy(const Profile& profile) const {
  if (field == "user_avatar") return profile.avatar != before;
  const std::string& held = field == "user_name" ? profile.userName : profile.descr;
  return held == value || held == Additions::trim(value);
}

namespace UnknownKinds {

namespace {

ProfileEdit editOf(const UnknownWrite& write) {
  return {fact(write, "field"), Reading::editableText(write.facts, "value"),
          Reading::editableText(write.facts, "before")};
}

void heardProfile(const UnknownWrite& write, const HeardRead& read) {
  if (!is(read, "SjUserCenter", "user_profile") || !read.envelope.succeeded()) return;
  const Value* data = read.envelope.dataDictionary();
  const std::optional<std::string> me = SignedInAccount::userId();
  // Only a reply about the signed-in user, with the field in it.
  const ProfileEdit edit = editOf(write);
  if (data == nullptr || !me || me->empty() || Reading::plain(*data, "user_id") != me ||
      findKey(*data, edit.field) == nullptr) {
    return;
  }
  const bool held = edit.heldBy(profileIn(*data));
  LOG_INFO("profile {}: a read says the edit {}", edit.field, held ? "was stored" : "was not");
  WritesInFlight::settleUnknown(write.item);
  // One read that shows two edits held (the name and the intro) tells the
  // screens once.
  static std::uint64_t toldFor = 0;
  if (!held || toldFor == read.postNumber) return;
  toldFor = read.postNumber;
  PublicMethod::postProfileChanged();
}

// Whether a read is of the signed-in user's own profile: asked by their id,
// or with their token and neither an id nor a name (the server answers
// about the token's account).
bool isOwnProfileRead(const HeardRead& read) {
  if (!is(read, "SjUserCenter", "user_profile")) return false;
  const std::string asked = Reading::plain(read.form, "user_id").value_or("");
  if (!asked.empty()) return asked == SignedInAccount::userId();
  const auto token = SignedInAccount::accessToken();
  return Reading::plain(read.form, "user_name").value_or("").empty() && token && !token->empty() &&
         Reading::plain(read.form, "access_token") == token;
}

// The own profile refused as gone.
bool profileGone(const UnknownWrite&, const HeardRead& read) {
  return isOwnProfileRead(read) && !read.envelope.succeeded() &&
         saysGone(read.envelope.errorInfo(), Deleted::Person);
}

void readProfileAgain(const UnknownWrite&, std::function<void(bool)> done) {
  askOwnProfile([done = std::move(done)](std::optional<Profile> read) { done(read.has_value()); });
}

// One of the fields a profile read holds.
std::optional<std::string> profileItem(const UnknownWrite& write) {
  const std::string field = fact(write, "field");
  if (field != "user_name" && field != "descr" && field != "user_avatar") return std::nullopt;
  return WritesInFlight::profileField(field);
}

}  // namespace

const Kind kProfileField{"profile", heardProfile, readProfileAgain, profileItem, profileGone};

}  // namespace UnknownKinds

}  // namespace ItemState
