#pragma once
// The sample server's stand-in for texting a code, and the store that checks
// it. Every code it "sends" is a fresh random six-digit code for that phone
// number (normalised by the caller), replacing the number's earlier one; it
// is never part of a reply. Instead the sending is written to the server's
// log on a line of its own (the number masked), which scripts/run shows on
// the terminal, and to the outbox folder ("sms-outbox" in the server's data
// folder), one file named by the number holding its current code while the
// code is good: what tests read through their accessor
// (SampleServerProcess::smsCode).
//
// Asking is limited for each number, so a code cannot be guessed at the rate
// requests come: one code a minute and kCodesPerHour in the hour that starts
// with the number's first code, and kTries wrong tries in that hour among all
// its codes (a new code does not bring fresh tries). A code is good for
// kLifetimeSeconds: a right code is used up by the check that accepts it, the
// last wrong try ends it, and an expired code is refused and dropped. Times
// are SampleClock's. Safe from any thread.
//
// A request for the same number and purpose within the resend time, while
// the code it sent is still good, may repeat one whose reply was lost on the
// way: it sends nothing and spends none of the hour's codes, and the handler
// answers it as done when it is the same step (the same sign-up, the same
// user's binding), so the person goes on to type the code on its way.

#include <optional>
#include <string>

#include "tools/sample-server/ServerReply.h"

namespace SampleSms {

inline constexpr int kTries = 5;
inline constexpr double kLifetimeSeconds = 600;
inline constexpr double kResendSeconds = 60;
inline constexpr int kCodesPerHour = 5;
inline constexpr double kWindowSeconds = 3600;

// Where the current codes are kept for tests (no outbox when empty; codes
// left there by an earlier run are removed, as they are no longer good), and
// how long a code lives (the sample server's --code-lifetime; kLifetimeSeconds
// by default).
void configure(const std::string& outboxFolder, double lifetimeSeconds);
// How long a code stays good, in seconds.
double lifetime();

// What became of a request for a code.
struct Sending {
  // Why no new code went: asked again within the minute, too many codes or
  // wrong tries this hour. Nothing when one went.
  std::optional<std::string> refusal;
  // No new code went since the number's current code was sent for the same
  // purpose within the resend time and is still good: the request may repeat
  // the one that sent it. `refusal` then holds what a request that is not
  // that step's repeat is told (asked again within the minute).
  bool repeat = false;
  // Seconds until a new code may go to the number (rounded up).
  long long resendAfter = 0;
};

// Makes and "sends" a new code to `number` for `purpose` ("注册", "找回密码",
// ...), or tells why not (above). Nothing changes unless a code went.
[[nodiscard]] Sending send(const std::string& number, const std::string& purpose);

// The reply's data for a code request answered as sent (a new code or a
// repeat): {"resend_seconds": the seconds until a new code may be asked},
// which the code screens count down; `extra` adds fields of the handler's.
Value sentData(const Sending& sending, Value extra = Value::object());

// Whether `code` is the current code of `number`, within its tries and time.
bool check(const std::string& number, const std::string& code);

}  // namespace SampleSms
