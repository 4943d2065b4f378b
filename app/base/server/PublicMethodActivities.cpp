/*
 * Implements PublicMethod's activity calls on top of ServerOperation. The three list reads share
 * activityList, which fixes the module, the callback order and the info keys. They differ only in
 * the action, the reply's list key and how each entry is parsed and filtered. The single-activity
 * read uses a record operation that accepts only the activity asked for. The join, pass and refuse
 * writes share activityAnswer, which reports a failure only through the ResponseBlock.
 */
#include "app/base/model/ReadingRules.h"
#include "app/base/server/ListEntries.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/server/ServerOperation.h"
#include "platform/foundation/Log.h"

namespace {

// The activity lists: the InfoBlock (total_count, total_page) first as soon as
// status is 1, then the list, then (YES, "") always.
template <class Record>
ServerOperation::ListOperation<std::shared_ptr<Record>> activityList(
    std::string act, const Value& parameters, std::string listKey,
    std::function<std::optional<std::shared_ptr<Record>>(const Value&)> parseEntry) {
  ServerOperation::ListOperation<std::shared_ptr<Record>> op;
  op.mod = "SjActivity";
  op.act = std::move(act);
  op.parameters = parameters;
  op.listKey = std::move(listKey);
  op.parseEntry = std::move(parseEntry);
  op.order = {ServerOperation::ListStep::Info, ServerOperation::ListStep::Completion,
              ServerOperation::ListStep::Response};
  // Both steps depend on status 1 alone, not on the list being present.
  op.info = ServerOperation::When::StatusOK;
  op.response = ServerOperation::When::StatusOK;
  op.infoKeys = {"total_count", "total_page"};
  // Counters reach the InfoBlock as texts, in the order of infoKeys: total_count first, then
  // total_page.
  op.infoAsText = true;
  // The network indicator goes off as the reply arrives, so the callers need not switch it off
  // themselves.
  op.rules.indicator = IndicatorUse::OffOnReply;
  return op;
}

// A join or a review: a failed request toasts nothing, since the write may
// have been carried out before its answer was lost; the caller reads how
// the item stands and says the failure only when it finds it not done.
void activityAnswer(const char* act, const Value& parameters, ResponseBlock response) {
  ServerOperation::ResponseOperation op;
  op.mod = "SjActivity";
  op.act = act;
  op.parameters = parameters;
  op.rules.indicator = IndicatorUse::OffOnReply;
  // An empty toast text together with ResponseOnly means a transport failure reaches the caller as
  // the ResponseBlock (NO, "") and nothing else.
  op.rules.toast.clear();
  op.rules.failure = ServerOperation::FailureReport::ResponseOnly;
  ServerOperation::responseOperation(std::move(op), std::move(response));
}

}  // namespace

void PublicMethod::getActivityInfoWithParameter_actType_competionBlock_responseBlock_infoBlock(
    const Value& parameters, const std::string& actType, ListCompletionBlock<std::shared_ptr<HuoDongObject>> completion,
    ResponseBlock response, InfoBlock info) {
  // actType is passed straight through as the action, so the caller picks index or oldIndex;
  // ListEntries::kept applies isActivity to each parsed entry of act_list.
  auto op = activityList<HuoDongObject>(actType, parameters, "act_list", [](const Value& entry) {
    return ListEntries::kept(HuoDongObject::parseHuoDongWithDictionary(entry),
                             [](const auto& activity) { return ListEntries::isActivity(activity); });
  });
  ServerOperation::standardListOperation(std::move(op), std::move(completion), std::move(response), std::move(info));
}

void PublicMethod::getActivityDetailWithParameter_competionBlock_responseBlock_infoBlock(
    const Value& parameters, ListCompletionBlock<std::shared_ptr<SquareObject>> completion, ResponseBlock response,
    InfoBlock info) {
  // Works are checked with ListEntries::isWork; feedList here is read as a plain list, without the
  // banner handling of the square.
  auto op = activityList<SquareObject>("actWorks", parameters, "feedList", [](const Value& entry) {
    return ListEntries::kept(SquareObject::parseSquareObjectWithDictionay(entry),
                             [](const auto& work) { return ListEntries::isWork(work); });
  });
  // Wraps the caller's InfoBlock so the counts are logged first; the wrapper is never null even
  // when info is, so the log line is written either way.
  InfoBlock logged = [info](const std::string& count, const std::string& pages) {
    LOG_DEBUG("activity works: {} in {} pages", count, pages);
    if (info) info(count, pages);
  };
  ServerOperation::standardListOperation(std::move(op), std::move(completion), std::move(response), std::move(logged));
}

void PublicMethod::getActivityDetailZavofanWithParameter_competionBlock_responseBlock_infoBlock(
    const Value& parameters, ListCompletionBlock<std::shared_ptr<HuodongMFObject>> completion, ResponseBlock response,
    InfoBlock info) {
  auto op = activityList<HuodongMFObject>("addActZavofan", parameters, "user_list",
                                          [](const Value& entry) -> std::optional<std::shared_ptr<HuodongMFObject>> {
                                            // Entries without a userInfo dictionary are dropped
                                            // before parsing, so they never reach isPerson or the
                                            // list.
                                            if (Reading::dictionaryMember(entry, "userInfo") == nullptr)
                                              return std::nullopt;
                                            return ListEntries::kept(
                                                HuodongMFObject::parsehuodongMFObjectWithDictionary(entry),
                                                [](const auto& person) { return ListEntries::isPerson(person); });
                                          });
  ServerOperation::standardListOperation(std::move(op), std::move(completion), std::move(response), std::move(info));
}

void PublicMethod::getActivityWithParameters_competionBlock_responseBlock(const Value& parameters,
                                                                         CompletionBlock<HuoDongObject> completion,
                                                                         ResponseBlock response) {
  ServerOperation::RecordOperation<HuoDongObject> op;
  op.mod = "SjActivity";
  op.act = "actInfo";
  op.parameters = parameters;
  // Parses data into a HuoDongObject; isRecord then decides whether the parsed record counts as an
  // answer.
  op.parse = HuoDongObject::parseHuoDongWithDictionary;
  // A reply without the activity asked for (no id, or another's) is no
  // answer: the page keeps what it shows rather than take an empty record.
  const std::string asked = parameters.contains("actId") && parameters["actId"].is_string()
                                ? parameters["actId"].get<std::string>()
                                : std::string();
  // An actId sent as a number, or not sent at all, leaves asked empty, so any activity is
  // accepted. Otherwise a reply for activity "13" is refused when "12" was asked.
  op.isRecord = [asked](const std::shared_ptr<HuoDongObject>& activity) {
    return asked.empty() ? ListEntries::isActivity(activity) : ListEntries::isActivity(activity, asked);
  };
  op.rules.indicator = IndicatorUse::OffOnReply;
  // Clearing the toast keeps a transport failure silent here.
  op.rules.toast.clear();
  ServerOperation::standardOperation(std::move(op), std::move(completion), std::move(response));
}

void PublicMethod::joinActivityWithParameters_responseBlock(const Value& parameters, ResponseBlock response) {
  // A failed join is said once the activity's state is read (ActivityJoin).
  activityAnswer("userAddAct", parameters, std::move(response));
}

// The pass and refuse writes reuse the join's handling and differ only in the action sent.
void PublicMethod::passActivityZavofanWithParameter_responseBlock(const Value& parameters, ResponseBlock response) {
  activityAnswer("userPassAct", parameters, std::move(response));
}

void PublicMethod::rejectActivityZavofanWithParameter_responseBlock(const Value& parameters, ResponseBlock response) {
  activityAnswer("userRefuseAct", parameters, std::move(response));
}
