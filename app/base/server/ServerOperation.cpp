#include "app/base/server/ServerOperation.h"

#include "app/base/util/Alert.h"
#include "app/base/util/SafeStringForKey.h"

namespace ServerOperation {

SuccessText infoText() {
  return [](const ReplyEnvelope& envelope) { return envelope.info(); };
}

SuccessText fixedText(std::string text) {
  return [text = std::move(text)](const ReplyEnvelope&) { return text; };
}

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

std::string successTextOf(const SuccessText& text, const ReplyEnvelope& envelope) {
  return text ? text(envelope) : std::string();
}

std::string refusalText(const ReplyEnvelope& envelope) { return envelope.errorInfo(); }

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
  auto shared = std::make_shared<ResponseOperation>(std::move(op));
  ServerCall::post(
      shared->mod, shared->act, shared->parameters, shared->rules.indicator,
      [shared, response](const ReplyEnvelope& envelope) {
        if (!response) return;
        if (envelope.succeeded()) {
          response(true, successTextOf(shared->successText, envelope));
        } else {
          response(false, refusalText(envelope));
        }
      },
      [shared, response](const NSError&) { reportTransportFailure(shared->rules, response); });
}

namespace detail {

std::string counterText(const Value* data, const std::string& key, bool asText) {
  static const Value kNoData = nullptr;
  const Value& dictionary = data != nullptr ? *data : kNoData;
  return asText ? SafeStringForKey::safeStringForKey(dictionary, key) : ReplyEnvelope::receivedText(dictionary, key);
}

}  // namespace detail

}  // namespace ServerOperation
