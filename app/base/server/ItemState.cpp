#include "app/base/server/ItemState.h"

#include <memory>
#include <utility>

#include "app/base/model/ReadingRules.h"
#include "app/base/server/FailureToast.h"
#include "app/base/server/ServerOperation.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Alert.h"
#include "platform/foundation/Log.h"

namespace ItemState {

namespace {

struct Following {
  bool followed = false;
};

// Reads one state: `answered` gets what `parse` makes of the reply's data,
// or nullopt when the read is refused, fails, or says nothing of the state.
// Quiet: the caller says what happened once it knows.
template <class State>
void readState(const char* mod, const char* act, Value form, std::function<std::shared_ptr<State>(const Value&)> parse,
               std::function<void(std::optional<State>)> answered) {
  auto result = std::make_shared<std::optional<State>>();
  ServerOperation::RecordOperation<State> op;
  op.mod = mod;
  op.act = act;
  op.parameters = std::move(form);
  op.parse = std::move(parse);
  op.rules.toast.clear();
  op.rules.failure = ServerOperation::FailureReport::ResponseOnly;
  ServerOperation::standardOperation<State>(
      std::move(op),
      [result](std::shared_ptr<State> state) {
        if (state) *result = *state;
      },
      [result, answered = std::move(answered)](bool success, const std::string&) {
        if (answered) answered(success ? *result : std::nullopt);
      });
}

Value signedInForm() {
  Value form = Value::object();
  if (const auto token = SignedInAccount::accessToken()) form[PreferenceKeys::kAccessToken] = *token;
  return form;
}

// Both detail replies hold the counters in group_data; one without is_digged
// does not say how the like stands.
std::shared_ptr<Work> workState(const Value& data) {
  const Value* counts = Reading::dictionaryMember(data, "group_data");
  if (!counts || !findKey(*counts, "is_digged")) return nullptr;
  return std::make_shared<Work>(Work{Reading::boolean(*counts, "is_digged"), Reading::plain(*counts, "digg_count")});
}

}  // namespace

bool failedRequest(bool taken, const std::string& text) { return !taken && text.empty(); }

void sayFailed() { Alert::showAlert(FailureToast::kNetworkFailure); }

void askWork(const std::string& groupId, bool activityWork, std::function<void(std::optional<Work>)> answered) {
  LOG_INFO("the like of work {} is read again: the answer to it was lost", groupId);
  Value form = signedInForm();
  form["group_id"] = groupId;
  readState<Work>(activityWork ? "SjActivity" : "SjSqu", activityWork ? "actGroupDetails" : "detail",
                  std::move(form), workState, std::move(answered));
}

void askFollowing(const std::string& userId, std::function<void(std::optional<bool> followed)> answered) {
  LOG_INFO("the follow of user {} is read again: the answer to it was lost", userId);
  Value form = signedInForm();
  form["user_id"] = userId;
  readState<Following>(
      "SjUserCenter", "user_profile", std::move(form),
      [userId](const Value& data) -> std::shared_ptr<Following> {
        if (Reading::plain(data, "user_id").value_or("") != userId || !findKey(data, "is_followed")) return nullptr;
        return std::make_shared<Following>(Following{Reading::boolean(data, "is_followed")});
      },
      [answered = std::move(answered)](std::optional<Following> state) {
        if (!answered) return;
        answered(state ? std::optional<bool>(state->followed) : std::nullopt);
      });
}

}  // namespace ItemState
