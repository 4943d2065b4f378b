#include "app/base/server/ListEntries.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/server/ServerCall.h"
#include "app/base/server/ServerOperation.h"
#include "app/base/storage/CoreDataManager.h"
#include "app/base/util/Alert.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"

namespace {

// A refusal of the two detail requests: the toast of the server's text.
void toastRefusal(const ReplyEnvelope& envelope) {
  Alert::showAlert(envelope.errorInfo());
}

// The detail requests: status 1 hands on the record of data and (YES, "");
// a reply whose data is no dictionary holds no work and fails as a lost
// connection does; refusals and failures as each operation says.
template <class T>
void postDetail(const char* mod, const char* act, const Value& parameters,
                std::function<std::shared_ptr<T>(const Value&)> parse, CompletionBlock<T> completion,
                ResponseBlock response, std::function<void(const ReplyEnvelope&)> onRefusal,
                ServerOperation::FailureReport failure) {
  ServerCall::post(
      mod, act, parameters, IndicatorUse::OffOnReply,
      [mod, act, parse = std::move(parse), completion, response, failure,
       onRefusal = std::move(onRefusal)](const ReplyEnvelope& envelope) {
        if (!envelope.succeeded()) {
          onRefusal(envelope);
          return;
        }
        const Value* data = envelope.dataDictionary();
        if (data == nullptr) {
          LOG_WARN("{}/{} answered no work: data is no dictionary", mod, act);
          ServerOperation::Rules rules;
          rules.failure = failure;
          ServerOperation::reportTransportFailure(rules, response);
          return;
        }
        auto record = parse(*data);
        LOG_DEBUG("detail {}", ReplyEnvelope::receivedText(*data, "group_id"));
        if (completion) completion(std::move(record));
        if (response) response(true, std::string());
      },
      [response, failure](const NSError&) {
        ServerOperation::Rules rules;
        rules.failure = failure;
        ServerOperation::reportTransportFailure(rules, response);
      });
}

void like(const Value& parameters, const std::string& aAct, ResponseBlock response) {
  ServerOperation::ResponseOperation op;
  op.mod = "SjSqu";
  op.act = aAct;
  op.parameters = parameters;
  op.successText = ServerOperation::infoText();
  // A failed request toasts nothing here: the like may have landed before
  // its answer was lost, and the caller says the failure only once a read
  // of the work has found it did not (WorkLikes::settle).
  op.rules.toast.clear();
  ServerOperation::responseOperation(std::move(op), std::move(response));
}

}  // namespace

void PublicMethod::getSquareInfoWithParameter_completionBlock_responseBlock(
    const Value& parameters, ListCompletionBlock<SquareFeedItem> completion, ResponseBlock response) {
  ServerOperation::ListOperation<SquareFeedItem> op;
  op.mod = "SjIndex";
  op.act = "index";
  op.parameters = parameters;
  op.listKey = "feedList";
  // The works are stored on the next turn of the main loop, after the feed
  // has its records: the screen shows its rows without waiting for the
  // object store, which nothing on it reads. The entries wait in the reply
  // itself, which is kept for them (copies only when it is not shared).
  struct ToStore {
    std::shared_ptr<const Value> reply;
    std::vector<const Value*> entries;
    std::vector<Value> copies;
    bool empty() const { return entries.empty() && copies.empty(); }
  };
  auto toStore = std::make_shared<ToStore>();
  op.keepReply = [toStore](const std::shared_ptr<const Value>& reply) { toStore->reply = reply; };
  op.parseEntry = [toStore](const Value& entry) -> std::optional<SquareFeedItem> {
    auto item = parseSquareFeedItem(entry);
    if (!ListEntries::isWork(item)) return std::nullopt;
    if (!isActivityBannerEntry(entry)) {
      if (toStore->reply) {
        toStore->entries.push_back(&entry);
      } else {
        toStore->copies.push_back(entry);
      }
    }
    return item;
  };
  op.successText = ServerOperation::dataMemberSafeText("total_page");
  const auto storeLater = [toStore] {
    if (toStore->empty()) return;
    dispatch_async(dispatch_get_main_queue(), [works = std::move(*toStore)] {
      for (const Value* work : works.entries) CoreDataManager::addGroupEntity(*work);
      for (const Value& work : works.copies) CoreDataManager::addGroupEntity(work);
    });
    *toStore = ToStore{};
  };
  ServerOperation::standardListOperation(
      std::move(op),
      ListCompletionBlock<SquareFeedItem>(
          [completion = std::move(completion), storeLater](std::optional<std::vector<SquareFeedItem>> items) {
            if (completion) completion(std::move(items));
            storeLater();
          }),
      ResponseBlock([response = std::move(response), storeLater](bool success, const std::string& text) {
        if (response) response(success, text);
        storeLater();
      }),
      nullptr);
}

void PublicMethod::getContentFromTagViewControllerWithParameters_competionBlock_responseBlock(
    const Value& parameters, CompletionBlock<ContentObject> completion, ResponseBlock response) {
  // Its callers toast whatever text they get: a refusal or a failure toasts
  // here and calls nothing, so nothing shows twice.
  postDetail<ContentObject>("SjSqu", "detail", parameters, ContentObject::parseContentObjectWithDictionay,
                            std::move(completion), std::move(response), toastRefusal,
                            ServerOperation::FailureReport::ToastOnly);
}

void PublicMethod::getActivityContentFromTagViewControllerWithParameters_competionBlock_responseBlock(
    const Value& parameters, CompletionBlock<ActivityContent> completion, ResponseBlock response) {
  postDetail<ActivityContent>(
      "SjActivity", "actGroupDetails", parameters, ActivityContent::parseActivityContentObjectWithDictionay,
      std::move(completion), response,
      [response](const ReplyEnvelope& envelope) {
        toastRefusal(envelope);
        if (response) response(false, std::string());
      },
      ServerOperation::FailureReport::ResponseThenToast);
}

void PublicMethod::likeAGruopWithParameters_aAct_responseBlock(const Value& parameters, const std::string& aAct,
                                                               ResponseBlock response) {
  like(parameters, aAct, std::move(response));
}

void PublicMethod::likeAActivityGruopWithParameters_aAct_responseBlock(const Value& parameters, const std::string& aAct,
                                                                       ResponseBlock response) {
  // Likes of activity works go to the square module too.
  like(parameters, aAct, std::move(response));
}
