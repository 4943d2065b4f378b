#pragma once
// The standard operation, the standard list operation and the response-only
// operation that the PublicMethod operations are built from. Each takes the
// module, the action, the parameters, a parser and its rules, and decides
// which callbacks run in which case; all of them switch the indicator and
// report transport failures the same way.
//
//   ServerOperation::RecordOperation<UserObject> op;
//   op.mod = "SjUserCenter";
//   op.act = "user_profile";
//   op.parameters = form;
//   op.parse = UserObject::parseUserObjectWithDitionay;
//   op.successText = ServerOperation::infoText();
//   ServerOperation::standardOperation(std::move(op), completion, response);
//
// Operations with a shape of their own post through ServerCall directly and
// use reportTransportFailure for the failure case.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/base/server/FailureToast.h"
#include "app/base/server/ReplyEnvelope.h"
#include "app/base/server/ServerCall.h"
#include "app/base/server/ServerCallbacks.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Value.h"

namespace ServerOperation {

// What a transport failure does besides switching the indicator off.
enum class FailureReport {
  ResponseThenToast,  // ResponseBlock (NO, ""), then the toast: the default
  ToastThenResponse,
  ToastOnly,
  ResponseOnly,
};

struct Rules {
  IndicatorUse indicator = IndicatorUse::OffAfterCallbacks;
  // Empty shows no toast.
  std::string toast = FailureToast::kNetworkFailure;
  FailureReport failure = FailureReport::ResponseThenToast;
};

// The ResponseBlock's text on success; an unset one gives the empty text.
using SuccessText = std::function<std::string(const ReplyEnvelope&)>;
SuccessText infoText();
SuccessText fixedText(std::string text);
// A member of data, as received.
SuccessText dataMemberText(std::string key);
// A member of data through safeStringForKey (total_page handed on as text).
SuccessText dataMemberSafeText(std::string key);

void reportTransportFailure(const Rules& rules, const ResponseBlock& response);
// The ResponseBlock's text on a refusal: error_info when it is a message
// (ReplyEnvelope::isMessage); else, for a write, its own failure text
// (ServerCallCatalogue::refusalText), so a refused write's text is never empty and a screen
// tells a refusal (a text) from a failed request ("", the layer's toast);
// else "" (the screen's own text, or nothing, shows instead).
std::string refusalText(const ReplyEnvelope& envelope);
std::string successTextOf(const SuccessText& text, const ReplyEnvelope& envelope);

// Status 1: the CompletionBlock gets the record parsed from data, then the
// ResponseBlock (YES, successText). Every record operation reads: a reply
// whose data is no dictionary, or whose record is not one (`isRecord`, as a
// person without an id), holds no record and is a failed read, reported as
// a transport failure is. Refusal: the ResponseBlock (NO, error_info).
// Transport failure: by the rules.
template <class T>
struct RecordOperation {
  std::string mod;
  std::string act;
  Value parameters = Value::object();
  std::function<std::shared_ptr<T>(const Value& data)> parse;
  // Whether the parsed record is one; unset, any is.
  std::function<bool(const std::shared_ptr<T>& record)> isRecord;
  SuccessText successText;
  Rules rules;
};

template <class T>
void standardOperation(RecordOperation<T> op, CompletionBlock<T> completion, ResponseBlock response) {
  auto shared = std::make_shared<RecordOperation<T>>(std::move(op));
  ServerCall::post(
      shared->mod, shared->act, shared->parameters, shared->rules.indicator,
      [shared, completion, response](const ReplyEnvelope& envelope) {
        if (!envelope.succeeded()) {
          if (response) response(false, refusalText(envelope));
          return;
        }
        const Value* data = envelope.dataDictionary();
        if (data == nullptr) {
          LOG_WARN("{}/{} answered no record: data is no dictionary", shared->mod, shared->act);
          reportTransportFailure(shared->rules, response);
          return;
        }
        auto record = shared->parse(*data);
        if (shared->isRecord && !shared->isRecord(record)) {
          LOG_WARN("{}/{} answered no record: its data is not one", shared->mod, shared->act);
          reportTransportFailure(shared->rules, response);
          return;
        }
        if (completion) completion(std::move(record));
        if (response) response(true, successTextOf(shared->successText, envelope));
      },
      [shared, response](const NSError&) { reportTransportFailure(shared->rules, response); });
}

// Status 1: the ResponseBlock (YES, successText); refusal (NO, error_info).
struct ResponseOperation {
  std::string mod;
  std::string act;
  Value parameters = Value::object();
  SuccessText successText;
  Rules rules;
};

void responseOperation(ResponseOperation op, ResponseBlock response);

enum class ListStep { Completion, Response, Info };

// When the Response or Info step runs on a list reply.
enum class When {
  Never,
  // Whenever the reply is read as a list, an empty one too.
  StatusOK,
  // Only when the list is there (not an empty list of an operation with
  // emptyListIsMissing).
  ListIsArray,
};

// The standard list operation. A reply is read as a list only with status
// 1, data a dictionary and its list member an array: then every entry is
// parsed in order into a fresh list, and the steps run in `order`: the
// CompletionBlock with the list, the ResponseBlock (YES, successText), the
// InfoBlock with the two counters. Refusal: the ResponseBlock (NO,
// error_info). A reply with status 1 that is no list (no data, data or the
// list of another kind) is a failed read, reported as a transport failure
// is (Rules), so no screen waits for a list that never comes and none takes
// it for an empty one.
template <class Item>
struct ListOperation {
  std::string mod;
  std::string act;
  Value parameters = Value::object();
  // The list member inside data.
  std::string listKey;
  // One list item per entry; nothing leaves the entry out: an entry that is
  // not what the list holds (not a dictionary, no id), or a filter.
  std::function<std::optional<Item>(const Value& entry)> parseEntry;
  // Given the shared reply (null when it is not shared) before the entries
  // are parsed, for a step that keeps entries past the reply's handling.
  std::function<void(const std::shared_ptr<const Value>& reply)> keepReply;
  std::array<ListStep, 3> order = {ListStep::Completion, ListStep::Response, ListStep::Info};
  When response = When::ListIsArray;
  When info = When::ListIsArray;
  std::array<std::string, 2> infoKeys = {"total_page", "total_count"};
  // The counters through safeStringForKey instead of as received.
  bool infoAsText = false;
  SuccessText successText;
  // A refusal calls the CompletionBlock (nil) before the ResponseBlock.
  bool nilOnRefusal = false;
  // An empty list is no list: no CompletionBlock, and only the steps whose
  // When is StatusOK run (with respondWhenListIsMissing, the ResponseBlock
  // (YES, "") in any case).
  bool emptyListIsMissing = false;
  bool respondWhenListIsMissing = false;
  Rules rules;
};

namespace detail {

inline bool holds(When when, bool listIsArray) {
  switch (when) {
    case When::Never:
      return false;
    case When::StatusOK:
      return true;
    case When::ListIsArray:
      return listIsArray;
  }
  return false;
}

// A paging counter of data as text.
std::string counterText(const Value& data, const std::string& key, bool asText);

// The list member of a reply with status 1, when it is read as a list (data
// a dictionary, the member an array); else nullptr, logged as a failed read.
const Value* listOf(const ReplyEnvelope& envelope, const std::string& mod, const std::string& act,
                    const std::string& listKey);

}  // namespace detail

template <class Item>
void standardListOperation(ListOperation<Item> op, ListCompletionBlock<Item> completion, ResponseBlock response,
                           InfoBlock info) {
  auto shared = std::make_shared<ListOperation<Item>>(std::move(op));
  ServerCall::post(
      shared->mod, shared->act, shared->parameters, shared->rules.indicator,
      [shared, completion, response, info](const ReplyEnvelope& envelope) {
        const ListOperation<Item>& rules = *shared;
        if (!envelope.succeeded()) {
          if (rules.nilOnRefusal && completion) completion(std::nullopt);
          if (response) response(false, refusalText(envelope));
          return;
        }
        const Value* list = detail::listOf(envelope, rules.mod, rules.act, rules.listKey);
        if (list == nullptr) {
          reportTransportFailure(rules.rules, response);
          return;
        }
        const Value& data = *envelope.dataDictionary();
        const bool listIsArray = !(rules.emptyListIsMissing && list->empty());
        std::optional<std::vector<Item>> items;
        if (listIsArray) {
          if (rules.keepReply) rules.keepReply(envelope.shared());
          items.emplace();
          items->reserve(list->size());
          for (const Value& entry : *list) {
            // An entry that is no dictionary is nothing a list holds (ListEntries).
            if (!entry.is_object()) continue;
            if (auto item = rules.parseEntry(entry)) items->push_back(std::move(*item));
          }
        }
        for (const ListStep step : rules.order) {
          switch (step) {
            case ListStep::Completion:
              if (listIsArray && completion) completion(std::move(items));
              break;
            case ListStep::Response:
              if (detail::holds(rules.response, listIsArray) && response) {
                response(true, successTextOf(rules.successText, envelope));
              } else if (!listIsArray && rules.respondWhenListIsMissing && response) {
                response(true, std::string());
              }
              break;
            case ListStep::Info:
              if (detail::holds(rules.info, listIsArray) && info) {
                info(detail::counterText(data, rules.infoKeys[0], rules.infoAsText),
                     detail::counterText(data, rules.infoKeys[1], rules.infoAsText));
              }
              break;
          }
        }
      },
      [shared, response](const NSError&) { reportTransportFailure(shared->rules, response); });
}

// A list page read as records: the entries as the server sent them (the
// dictionaries, less those `keeps` leaves out) and the page count
// (data.total_page; 0 when it is no number), for the lists screens keep as
// records. The reply is read by the list rule of standardListOperation.
struct RecordPage {
  std::vector<Value> records;
  int totalPage = 0;
};
struct RecordListOperation {
  std::string mod;
  std::string act;
  Value parameters = Value::object();
  std::string listKey;
  // Nothing keeps every dictionary.
  std::function<bool(const Value& entry)> keeps;
  Rules rules;
};
// `answered` runs once: with the page when the reply reads as a list, else
// with nothing and the refusal's text ("" after a failure on the way or an
// unreadable reply, which the rules report first or after, as they say).
using RecordPageBlock = std::function<void(std::optional<RecordPage> page, const std::string& refusal)>;
void recordListOperation(RecordListOperation op, RecordPageBlock answered);

}  // namespace ServerOperation
