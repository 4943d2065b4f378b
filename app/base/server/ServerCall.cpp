#include "app/base/server/ServerCall.h"

#include <cstdint>
#include <optional>
#include <string>

#include "app/base/server/ItemState.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/server/ServerCallCatalogue.h"
#include "app/base/server/ZavoHTTPRequestManager.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/storage/SignedInAccount.h"
#include "platform/foundation/Log.h"
#include "platform/ui/UIApplication.h"

namespace {

void setIndicator(bool visible) { UIApplication::sharedApplication().setNetworkActivityIndicatorVisible(visible); }

// Runs `handler` with the indicator switched off before or after it. An
// answer to a request made for an account (`sentFor`: the sign-in generation
// it was posted in) only switches it off once another sign-in or a log-out
// has come since.
template <class Handler>
void answer(const std::string& call, const std::optional<std::uint64_t>& sentFor, IndicatorUse indicator,
            const Handler& handler) {
  if (sentFor && *sentFor != SignedInAccount::generation()) {
    if (indicator != IndicatorUse::Untouched) setIndicator(false);
    LOG_INFO("{} answered for an account no longer signed in: dropped", call);
    return;
  }
  if (indicator == IndicatorUse::OffOnReply) setIndicator(false);
  handler();
  if (indicator == IndicatorUse::OffAfterCallbacks) setIndicator(false);
}

std::uint64_t& postCount() {
  static std::uint64_t posted = 0;
  return posted;
}

}  // namespace

std::uint64_t ServerCall::postsSoFar() { return postCount(); }

bool ServerCall::carriesAccountToken(const Value& parameters) {
  return findKey(parameters, PreferenceKeys::kAccessToken) != nullptr || findKey(parameters, "token") != nullptr;
}

NSError ServerCall::notAnObjectError() {
  return NSError{NSURLErrorDomain, NSURLErrorCannotDecodeContentData, "the reply is no answer (no object with a status)"};
}

void ServerCall::post(std::string_view mod, std::string_view act, const Value& parameters, IndicatorUse indicator,
                      ReplyHandler onReply, FailureHandler onFailure) {
  if (indicator != IndicatorUse::Untouched) setIndicator(true);
  const std::string call = std::string(mod) + "/" + std::string(act);
  const std::uint64_t postNumber = ++postCount();
  const bool reads = ServerCallCatalogue::kindOf(mod, act) == CallKind::Read;
  const std::optional<std::uint64_t> sentFor =
      carriesAccountToken(parameters) ? std::optional<std::uint64_t>(SignedInAccount::generation()) : std::nullopt;
  LOG_DEBUG("POST {} {}", call, parameters);
  const auto fail = [call, sentFor, indicator, onFailure](const NSError& error) {
    LOG_WARN("{} failed: {}", call, error.description());
    answer(call, sentFor, indicator, [&] {
      if (onFailure) onFailure(error);
    });
  };
  // A request refused as it came (HTTP 4xx with a refusal envelope: a body
  // too large) is a refusal with the server's text, as if answered 200.
  const auto failOrRefuse = [mod = std::string(mod), act = std::string(act), call, sentFor, indicator, onReply,
                             fail](const NSError& error) {
    const auto refusal = ReplyEnvelope::refusalIn(mod, act, error);
    if (!refusal) {
      fail(error);
      return;
    }
    LOG_INFO("{} refused with HTTP {}: \"{}\"", call, error.failingStatusCode, refusal->errorInfo());
    answer(call, sentFor, indicator, [&] {
      if (onReply) onReply(*refusal);
    });
  };
  // A read's form is kept for ItemState::heardRead; a write's (a photo's
  // upload among them) is not held twice while it is out.
  ZavoHTTPRequestManager::manager()->POSTSharingReply(
      PublicMethod::getPortPostAddressWithMod_act(mod, act), parameters,
      [mod = std::string(mod), act = std::string(act), call, sentFor, indicator, onReply, fail,
       form = reads ? parameters : Value(), postNumber, reads](const std::shared_ptr<const Value>& shared) {
        const Value& reply = *shared;
        const auto envelope = ReplyEnvelope::fromReplyTo(mod, act, shared);
        if (!envelope) {
          fail(notAnObjectError());
          return;
        }
        LOG_DEBUG("{} status \"{}\" info \"{}\" error_info \"{}\"", call, ReplyEnvelope::receivedText(reply, "status"),
                  envelope->info(), ReplyEnvelope::messageText(reply, "error_info"));
        LOG_TRACE("{} reply {}", call, reply);
        answer(call, sentFor, indicator, [&] {
          if (onReply) onReply(*envelope);
          // Whichever screen read it, a read tells how its items stand now:
          // a write whose ending was unknown may be settled by it. Only a
          // read made for the account signed in (with its token; one of an
          // earlier sign-in is dropped above) states the account's relation
          // to them: one made with no one signed in tells nothing of it.
          if (reads && sentFor) ItemState::heardRead({mod, act, form, *envelope, postNumber});
        });
      },
      failOrRefuse, reads ? HTTPRequestManager::FormKind::Read : HTTPRequestManager::FormKind::Write);
}
