#pragma once
// One server request: switches the network activity indicator on, posts the
// form to the address of (module, action) through the shared request
// manager, and on the main loop hands the reply envelope, whatever its
// status, to `onReply` (made for the call: a refused write's errorInfo() is
// never empty, see ServerCallCatalogue::refusalText), or a transport
// failure to `onFailure`. A reply that is no answer (not a JSON object, or
// one without a status: ReplyEnvelope::isAnswer) counts as a transport
// failure, as does one the JSON reader refuses, and so does any status
// outside 2xx but one: a 4xx whose body is a refusal envelope
// (ReplyEnvelope::refusalIn, as for a body too large) goes to `onReply` as
// the refusal it is, with the server's text. Requests may be posted from any
// thread. Parameters and replies are logged through the redacting logger.
//
// A call that only reads (ServerCallCatalogue) is sent again, once, when
// its connection closes before any reply; any other is sent once: a lost
// reply is a failure, after which the caller reads what the server holds
// (ItemState, SentWords) before it says whether the write was done.
//
// The indicator is one switch, not a counter: the first answer of two
// requests in flight switches it off.
//
// A request that carries a sign-in token (`access_token`, or `token` for the
// follow requests) speaks for the account signed in when it was posted. Its
// answer, reply or failure, is dropped when a log-out or another sign-in has
// come since (SignedInAccount::generation moved on): neither handler runs
// (the indicator still goes off), so nothing of one account reaches the
// screens or the store of the next. Requests without a token (sign-in,
// sign-up, password reset, version check) are always answered.
//
// Every answered read (a reply with a status, taken or refused) made with
// the signed-in account's token is also told to ItemState::heardRead once
// its handler has run, so that a write whose ending was unknown is settled
// by whichever screen reads its item (a read made with no one signed in
// states no account's relation to anything, and tells it nothing).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/base/server/ReplyEnvelope.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

enum class IndicatorUse {
  // On when posting, off once the handler has run.
  OffAfterCallbacks,
  // On when posting, off as soon as the answer arrives.
  OffOnReply,
  // Never touched.
  Untouched,
};

class ServerCall {
 public:
  using ReplyHandler = std::function<void(const ReplyEnvelope& envelope)>;
  using FailureHandler = std::function<void(const NSError& error)>;

  static void post(std::string_view mod, std::string_view act, const Value& parameters, IndicatorUse indicator,
                   ReplyHandler onReply, FailureHandler onFailure);

  // How many calls have been posted in this run: each post is numbered by
  // it, so a reply can be told to answer a read made after a given moment.
  static std::uint64_t postsSoFar();

  // The error a reply gets that decodes to JSON but is no answer.
  static NSError notAnObjectError();

  // Whether a request's form carries the account's token (either key).
  static bool carriesAccountToken(const Value& parameters);
};
