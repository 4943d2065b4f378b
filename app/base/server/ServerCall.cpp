#include "app/base/server/ServerCall.h"

#include <string>

#include "app/base/server/PublicMethod.h"
#include "app/base/server/ZavoHTTPRequestManager.h"
#include "platform/foundation/Log.h"
#include "platform/ui/UIApplication.h"

namespace {

void setIndicator(bool visible) { UIApplication::sharedApplication().setNetworkActivityIndicatorVisible(visible); }

// Runs `handler` with the indicator switched off before or after it.
template <class Handler>
void answer(IndicatorUse indicator, const Handler& handler) {
  if (indicator == IndicatorUse::OffOnReply) setIndicator(false);
  handler();
  if (indicator == IndicatorUse::OffAfterCallbacks) setIndicator(false);
}

}  // namespace

NSError ServerCall::notAnObjectError() {
  return NSError{NSURLErrorDomain, NSURLErrorCannotDecodeContentData, "the reply is not a JSON object"};
}

void ServerCall::post(std::string_view mod, std::string_view act, const Value& parameters, IndicatorUse indicator,
                      ReplyHandler onReply, FailureHandler onFailure) {
  if (indicator != IndicatorUse::Untouched) setIndicator(true);
  const std::string call = std::string(mod) + "/" + std::string(act);
  LOG_DEBUG("POST {} {}", call, parameters);
  const auto fail = [call, indicator, onFailure](const NSError& error) {
    LOG_WARN("{} failed: {}", call, error.description());
    answer(indicator, [&] {
      if (onFailure) onFailure(error);
    });
  };
  ZavoHTTPRequestManager::manager()->POSTSharingReply(
      PublicMethod::getPortPostAddressWithMod_act(mod, act), parameters,
      [call, indicator, onReply, fail](const std::shared_ptr<const Value>& shared) {
        const Value& reply = *shared;
        const auto envelope = ReplyEnvelope::fromReply(shared);
        if (!envelope) {
          fail(notAnObjectError());
          return;
        }
        LOG_DEBUG("{} status \"{}\" info \"{}\" error_info \"{}\"", call, ReplyEnvelope::receivedText(reply, "status"),
                  envelope->info(), envelope->errorInfo());
        LOG_TRACE("{} reply {}", call, reply);
        answer(indicator, [&] {
          if (onReply) onReply(*envelope);
        });
      },
      fail);
}
