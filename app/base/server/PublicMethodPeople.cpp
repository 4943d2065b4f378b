#include "app/base/model/ReadingRules.h"
#include "app/base/server/FailureToast.h"
#include "app/base/server/ListEntries.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/server/ServerCall.h"
#include "app/base/server/ServerOperation.h"
#include "app/base/storage/SignedInAccount.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSNotificationCenter.h"

namespace {

using Fans = ListCompletionBlock<std::shared_ptr<ZavoFanObject>>;

std::optional<std::shared_ptr<ZavoFanObject>> parseFan(const Value& entry) {
  return ListEntries::kept(ZavoFanObject::parseWithDictionary(entry),
                           [](const auto& fan) { return ListEntries::isPerson(fan); });
}

std::optional<std::shared_ptr<UserObject>> parseUser(const Value& entry) {
  return ListEntries::kept(UserObject::parseUserObjectWithDitionay(entry),
                           [](const auto& user) { return ListEntries::isPerson(user); });
}

}  // namespace

void PublicMethod::getUserInfoWithUserID_CompetionBlock_responseBlock(const std::string& userId,
                                                                      CompletionBlock<UserObject> completion,
                                                                      ResponseBlock response) {
  Value parameters = Value::object();
  // Reached only while signed in; without a token the server refuses.
  SignedInAccount::addToken(parameters);
  parameters["user_id"] = userId;
  ServerOperation::RecordOperation<UserObject> op;
  op.mod = "SjUserCenter";
  op.act = "user_profile";
  op.parameters = std::move(parameters);
  op.parse = UserObject::parseUserObjectWithDitionay;
  op.isRecord = [](const std::shared_ptr<UserObject>& user) { return ListEntries::isPerson(user); };
  op.successText = ServerOperation::infoText();
  ServerOperation::standardOperation(std::move(op), std::move(completion), std::move(response));
}

void PublicMethod::followSomeBodyWithParameters_act_responseBlock(const Value& parameters, const std::string& act,
                                                                  ResponseBlock response) {
  ServerOperation::ResponseOperation op;
  op.mod = "SjUser";
  op.act = act;
  op.parameters = parameters;
  // The same confirmation for a follow and an unfollow; the screens use it as is.
  op.successText = ServerOperation::fixedText("关注成功！");
  // A failed request toasts nothing here: the follow may have landed before
  // its answer was lost, and the caller says the failure only once a read
  // of the user has found it did not (FollowToggle).
  op.rules.toast.clear();
  ServerOperation::responseOperation(std::move(op), std::move(response));
}

void PublicMethod::postFollowingChange(const std::string& userIdList, bool follow, bool taken) {
  NSNotificationCenter::defaultCenter().postNotificationName(
      kFollowingChangedNotification, Value{{"user_id_list", userIdList}, {"follow", follow}, {"taken", taken}});
}

void PublicMethod::getZavofanInfoWithParameters_act_competionBlock_responseBlock_infoBlock(
    const Value& parameters, const std::string& act, Fans completion, ResponseBlock response, InfoBlock info) {
  ServerOperation::ListOperation<std::shared_ptr<ZavoFanObject>> op;
  op.mod = "SjOther";
  op.act = act;
  op.parameters = parameters;
  op.listKey = "group_list";
  // The users page never offers the signed-in user to themself.
  op.parseEntry = [me = SignedInAccount::userId()](
                      const Value& entry) -> std::optional<std::shared_ptr<ZavoFanObject>> {
    auto fan = parseFan(entry);
    if (!fan || (me && (*fan)->user->user_id == *me)) return std::nullopt;
    return fan;
  };
  op.order = {ServerOperation::ListStep::Info, ServerOperation::ListStep::Completion,
              ServerOperation::ListStep::Response};
  op.info = ServerOperation::When::StatusOK;
  op.infoKeys = {"total_page", "cur_page"};
  op.infoAsText = true;
  op.rules.toast = FailureToast::kNetworkFailureFullWidth;
  ServerOperation::standardListOperation(std::move(op), std::move(completion), std::move(response), std::move(info));
}

void PublicMethod::findFriendsWithParameters_competionBlock_responseBlock(const Value& parameters, Fans completion,
                                                                          ResponseBlock response) {
  // Logged masked: the address-book numbers and the token never reach the log.
  LOG_DEBUG("find friends with {}", parameters);
  ServerOperation::ListOperation<std::shared_ptr<ZavoFanObject>> op;
  op.mod = "SjOther";
  op.act = "phoneUserList";
  op.parameters = parameters;
  op.listKey = "group_list";
  op.parseEntry = parseFan;
  op.emptyListIsMissing = true;
  op.respondWhenListIsMissing = true;
  op.rules.toast = FailureToast::kNetworkFailureFullWidth;
  ServerOperation::standardListOperation(std::move(op), std::move(completion), std::move(response), nullptr);
}

void PublicMethod::searchZavofanWithParameters_competionBlock_responseBlock_infoBlock(const Value& parameters,
                                                                                      Fans completion,
                                                                                      ResponseBlock response,
                                                                                      InfoBlock info) {
  ServerOperation::ListOperation<std::shared_ptr<ZavoFanObject>> op;
  op.mod = "SjOther";
  op.act = "searchUserName";
  op.parameters = parameters;
  op.listKey = "group_list";
  op.parseEntry = parseFan;
  op.order = {ServerOperation::ListStep::Completion, ServerOperation::ListStep::Info,
              ServerOperation::ListStep::Response};
  op.response = ServerOperation::When::StatusOK;
  op.infoKeys = {"total", "total_page"};
  op.infoAsText = true;
  op.rules.indicator = IndicatorUse::OffOnReply;
  // A failure toasts here, then tells the screen (NO, ""), so a next page
  // on its way ends its spinner.
  op.rules.failure = ServerOperation::FailureReport::ToastThenResponse;
  ServerOperation::standardListOperation(std::move(op), std::move(completion), std::move(response), std::move(info));
}

void PublicMethod::fetchFansFollowListWithParameters_act_competionBlock_infoBlock_responseBlock(
    const Value& parameters, const std::string& act, ListCompletionBlock<std::shared_ptr<UserObject>> completion,
    InfoBlock info, ResponseBlock response) {
  ServerOperation::ListOperation<std::shared_ptr<UserObject>> op;
  op.mod = "SjUserCenter";
  op.act = act;
  op.parameters = parameters;
  // Both lists come under this key.
  op.listKey = "followed_list";
  op.parseEntry = parseUser;
  op.order = {ServerOperation::ListStep::Info, ServerOperation::ListStep::Completion,
              ServerOperation::ListStep::Response};
  op.info = ServerOperation::When::StatusOK;
  op.response = ServerOperation::When::StatusOK;
  op.infoAsText = true;
  op.rules.toast = FailureToast::kNetworkFailureFullWidth;
  ServerOperation::standardListOperation(std::move(op), std::move(completion), std::move(response), std::move(info));
}

void PublicMethod::editPersonalInfoWithParameters_responseBlock(const Value& parameters, ResponseBlock response) {
  ServerOperation::ResponseOperation op;
  op.mod = "SjUserCenter";
  op.act = "edit_profile";
  op.parameters = parameters;
  op.successText = ServerOperation::fixedText("成功！");
  // A failed request toasts nothing here: the edit may have been stored
  // before its answer was lost, and the editor says the failure only once a
  // read of the profile has found it not stored.
  op.rules.toast.clear();
  op.rules.failure = ServerOperation::FailureReport::ResponseOnly;
  ServerOperation::responseOperation(std::move(op), std::move(response));
}

void PublicMethod::postProfileChanged() {
  NSNotificationCenter::defaultCenter().postNotificationName(kProfileChangedNotification);
}

void PublicMethod::isBindingMobilePhoneWithCompetionBlock(BindingBlock completion) {
  Value parameters = Value::object();
  SignedInAccount::addToken(parameters);
  ServerCall::post(
      "SjOther", "isBindingMoblie", parameters, IndicatorUse::Untouched,
      [completion](const ReplyEnvelope& envelope) {
        if (!completion) return;
        if (!envelope.succeeded()) {
          completion(std::string(), false);
          return;
        }
        const Value* data = envelope.dataDictionary();
        // No dictionary, no number: the caller still hears "not bound".
        if (data == nullptr) {
          completion(std::string(), false);
          return;
        }
        // A reply without tel (or with a null, a list or a dictionary there) binds nothing.
        const std::string tel = Reading::plain(*data, "tel").value_or("");
        completion(tel, !tel.empty());
      },
      [completion](const NSError&) {
        if (completion) completion(std::string(), false);
        ServerOperation::Rules rules;
        rules.failure = ServerOperation::FailureReport::ToastOnly;
        ServerOperation::reportTransportFailure(rules, nullptr);
      });
}
