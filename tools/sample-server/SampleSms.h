#pragma once
// The sample server's stand-in for texting a code, and the store that checks
// it. Every code it "sends" is a fresh random six-digit code for that phone
// number, replacing the number's earlier one; it is never part of a reply.
// Instead the sending is written to the server's log on a line of its own
// (the number masked), which scripts/run shows on the terminal, and to the
// outbox folder ("sms-outbox" in the server's data folder), one file named by
// the number holding its current code while the code is good: what tests read
// through their accessor (SampleServerProcess::smsCode).
//
// A code is good for kTries checks and kLifetimeSeconds: a right code is used
// up by the check that accepts it, the last wrong try ends it, and an expired
// code is refused and dropped. Safe from any thread.

#include <string>

#include "tools/sample-server/ServerReply.h"

namespace SampleSms {

inline constexpr int kTries = 5;
inline constexpr double kLifetimeSeconds = 600;

// Where the current codes are kept for tests (no outbox when empty), and how
// long a code lives (the sample server's --code-lifetime; kLifetimeSeconds by
// default).
void configure(const std::string& outboxFolder, double lifetimeSeconds);

// Makes and "sends" a new code to `number` for `purpose` ("注册", "找回密码", ...).
void send(const std::string& number, const std::string& purpose);

// Whether `code` is the current code of `number`, within its tries and time.
bool check(const std::string& number, const std::string& code);

// A refusal that also names an error number ({"status":0,"error_info","error_id"}).
ServerReply refusalWithId(const std::string& message, int errorId);

}  // namespace SampleSms
