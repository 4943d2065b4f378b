/*
 * Turns server replies into the callbacks screens get. The SuccessText makers choose the text a
 * success hands on. responseOperation posts one call and answers (true, that text) for a taken
 * reply, (false, errorInfo) for a refusal, and leaves a transport failure to
 * reportTransportFailure, which follows the Rules. recordListOperation runs standardListOperation
 * over raw Value entries and gathers the records and the total page count into one RecordPage,
 * handed on with the refusal text.
 */
#include "app/base/server/ServerOperation.h"

#include "app/base/util/Alert.h"
#include "app/base/util/SafeStringForKey.h"
#include "platform/foundation/Log.h"

namespace ServerOperation {

SuccessText infoText() {
  return [](const ReplyEnvelope& envelope) { return envelope.info(); };
}

SuccessText fixedText(std::string text) {
  return [text = std::move(text)](const ReplyEnvelope&) { return text; };
}

// Reads the data member through ReplyEnvelope::receivedText, where dataMemberSafeText below goes
// through SafeStringForKey instead.
SuccessText dataMemberText(std::string key) {
  return [key = std::move(key)](const ReplyEnvelope& envelope) {
    return ReplyEnvelope::receivedText(envelope.data(), key);
  };
}

SuccessText dataMemberSafeText(std::string key) {
  return [key = std::move(key)](const ReplyEnvelope& envelope) {
    return SafeStringForKey::safeStringForKey(envelope.data(), key);
  };
}

// An empty SuccessText still reports success, with an empty text.
std::string successTextOf(const SuccessText& text, const ReplyEnvelope& envelope) {
  return text ? text(envelope) : std::string();
}

std::string refusalText(const ReplyEnvelope& envelope) { return envelope.errorInfo(); }

// A transport failure always hands the response an empty text. The toast shows only when
// rules.toast is not empty, and ToastOnly never calls the response.
void reportTransportFailure(const Rules& rules, const ResponseBlock& response) {
  const auto toast = [&] {
    if (!rules.toast.empty()) Alert::showAlert(rules.toast);
  };
  const auto respond = [&] {
    if (response) response(false, std::string());
  };
  switch (rules.failure) {
    case FailureReport::ResponseThenToast:
      respond();
      toast();
      break;
    case FailureReport::ToastThenResponse:
      toast();
      respond();
      break;
    case FailureReport::ToastOnly:
      toast();
      break;
    case FailureReport::ResponseOnly:
      respond();
      break;
  }
}

void responseOperation(ResponseOperation op, ResponseBlock response) {
  // The operation is moved into a shared_ptr so that both handlers, which run after this call
  // returns, reach the same mod, act and rules.
  auto shared = std::make_shared<ResponseOperation>(std::move(op));
  ServerCall::post(
      shared->mod, shared->act, shared->parameters, shared->rules.indicator,
      [shared, response](const ReplyEnvelope& envelope) {
        // Without a response, a reply is ignored whether it succeeded or was refused.
        if (!response) return;
        if (envelope.succeeded()) {
          response(true, successTextOf(shared->successText, envelope));
        } else {
          response(false, refusalText(envelope));
        }
      },
      [shared, response](const NSError&) { reportTransportFailure(shared->rules, response); });
}

void recordListOperation(RecordListOperation op, RecordPageBlock answered) {
  ListOperation<Value> list;
  list.mod = std::move(op.mod);
  list.act = std::move(op.act);
  list.parameters = std::move(op.parameters);
  list.listKey = std::move(op.listKey);
  // An entry that `keeps` rejects becomes nullopt and is left out of the list; with no `keeps`,
  // every entry is kept.
  list.parseEntry = [keeps = std::move(op.keeps)](const Value& entry) -> std::optional<Value> {
    if (keeps && !keeps(entry)) return std::nullopt;
    return entry;
  };
  // Info and Completion come before Response, so the page count and the records are already in
  // `page` when `answered` takes it.
  list.order = {ListStep::Info, ListStep::Completion, ListStep::Response};
  list.info = When::StatusOK;
  list.response = When::StatusOK;
  list.infoAsText = true;
  list.rules = std::move(op.rules);
  const auto page = std::make_shared<RecordPage>();
  standardListOperation<Value>(
      std::move(list),
      [page](std::optional<std::vector<Value>> records) {
        if (records) page->records = std::move(*records);
      },
      [page, answered = std::move(answered)](bool success, const std::string& refusal) {
        // On failure `answered` gets nullopt and the refusal text; on success it gets the page,
        // moved out.
        if (answered) answered(success ? std::optional<RecordPage>(std::move(*page)) : std::nullopt, refusal);
      },
      [page](const std::string& totalPage, const std::string&) {
        // The counter text is read as an integer: "3" gives totalPage 3.
        page->totalPage = static_cast<int>(integerValue(Value(totalPage)));
      });
}

namespace detail {

std::string counterText(const Value& data, const std::string& key, bool asText) {
  return asText ? SafeStringForKey::safeStringForKey(data, key) : ReplyEnvelope::receivedText(data, key);
}

// Returns nullptr and logs the reason when data is no dictionary, lacks listKey, or holds
// something other than an array there. For example, with listKey "list" and data {"list": {}}, it
// logs "list is no list".
const Value* listOf(const ReplyEnvelope& envelope, const std::string& mod, const std::string& act,
                    const std::string& listKey) {
  const Value* data = envelope.dataDictionary();
  const Value* list = data != nullptr ? findKey(*data, listKey) : nullptr;
  if (list != nullptr && list->is_array()) return list;
  LOG_WARN("{}/{} answered no list: {}", mod, act,
           data == nullptr ? "data is no dictionary" : list == nullptr ? "no " + listKey : listKey + " is no list");
  return nullptr;
}

}  // namespace detail

}  // namespace ServerOperation
