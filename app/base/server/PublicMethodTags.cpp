/*
 * Requests tag data from the SjOther module. The two list requests send the same action and read
 * the same dataList. They differ only in how entries are parsed and kept (works or persons) and in
 * the order their callbacks run. Both hand ServerOperation a list operation whose failures toast
 * and then reach the response block. The count request reads total_count from the reply itself,
 * and the grade request posts with an empty module and action.
 */
#include "app/base/server/FailureToast.h"
#include "app/base/server/ListEntries.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/server/ServerCall.h"
#include "app/base/server/ServerOperation.h"

void PublicMethod::getTagViewControllerImageWithParameters_competionBlock_responseBlock_infoBlock(
    const Value& parameters, ListCompletionBlock<std::shared_ptr<TagSingleObejct>> completion, ResponseBlock response,
    InfoBlock info) {
  ServerOperation::ListOperation<std::shared_ptr<TagSingleObejct>> op;
  op.mod = "SjOther";
  op.act = "searchKeyWorks";
  op.parameters = parameters;
  op.listKey = "dataList";
  // Each dataList entry is parsed and passed through ListEntries::kept with the isWork test, so
  // only what that test accepts reaches the list.
  op.parseEntry = [](const Value& entry) -> std::optional<std::shared_ptr<TagSingleObejct>> {
    return ListEntries::kept(TagSingleObejct::parseTagSingleObjectWithDictionary(entry),
                             [](const auto& work) { return ListEntries::isWork(work); });
  };
  op.infoAsText = true;
  op.rules.toast = FailureToast::kNetworkFailureNoMark;
  op.rules.failure = ServerOperation::FailureReport::ToastThenResponse;
  ServerOperation::standardListOperation(std::move(op), std::move(completion), std::move(response), std::move(info));
}

void PublicMethod::getTagViewControllerFansWithParameters_competionBlock_responseBlock_infoBlock(
    const Value& parameters, ListCompletionBlock<std::shared_ptr<UserObject>> completion, ResponseBlock response,
    InfoBlock info) {
  ServerOperation::ListOperation<std::shared_ptr<UserObject>> op;
  op.mod = "SjOther";
  op.act = "searchKeyWorks";
  op.parameters = parameters;
  op.listKey = "dataList";
  op.parseEntry = [](const Value& entry) -> std::optional<std::shared_ptr<UserObject>> {
    return ListEntries::kept(UserObject::parseUserObjectWithDitionay(entry),
                             [](const auto& user) { return ListEntries::isPerson(user); });
  };
  // The image list keeps the operation's default order; this one runs completion, then info, then
  // response.
  op.order = {ServerOperation::ListStep::Completion, ServerOperation::ListStep::Info,
              ServerOperation::ListStep::Response};
  op.infoAsText = true;
  op.rules.toast = FailureToast::kNetworkFailureNoMark;
  // The page hears the failure too: it ends its pull-down and says the list did not load.
  op.rules.failure = ServerOperation::FailureReport::ToastThenResponse;
  ServerOperation::standardListOperation(std::move(op), std::move(completion), std::move(response), std::move(info));
}

void PublicMethod::getTagNumberWithParameter_competionBlock_responseBlock(const Value& parameters,
                                                                          CountBlock completion,
                                                                          ResponseBlock response) {
  ServerCall::post(
      "SjOther", "keyWordsNum", parameters, IndicatorUse::Untouched,
      [completion, response](const ReplyEnvelope& envelope) {
        // A refusal reaches only the response block, with the server's error text; completion is
        // not called.
        if (!envelope.succeeded()) {
          if (response) response(false, envelope.errorInfo());
          return;
        }
        const Value* data = envelope.dataDictionary();
        const Value* count = data != nullptr ? findKey(*data, "total_count") : nullptr;
        // Completion gets total_count as received text whenever data is a dictionary, and an
        // absent count gives "". The response then reports success only for a nonzero count:
        // total_count 0 or missing gives (false, ""), and 12 gives (true, "").
        if (data != nullptr && completion) completion(ReplyEnvelope::receivedText(*data, "total_count"));
        if (response) response(count != nullptr && integerValue(*count) != 0, std::string());
      },
      [response](const NSError&) {
        // The tag search screen shows this text itself.
        if (response) response(false, FailureToast::kNetworkFailure);
      });
}

void PublicMethod::gradeSeedGroupWithParameter_completionBlock(const Value& parameters, GradeBlock completion) {
  ServerCall::post(
      "", "", parameters, IndicatorUse::OffAfterCallbacks,
      [completion](const ReplyEnvelope& envelope) {
        if (!completion) return;
        if (envelope.succeeded()) {
          completion(true, Value{{"score", "65.28"}, {"personnum", "70"}});
        } else {
          completion(false, Value{{"message", "xxxxxx"}});
        }
      },
      [completion](const NSError&) {
        // A failed request is no grade: no made-up score.
        if (completion) completion(false, Value::object());
      });
}
