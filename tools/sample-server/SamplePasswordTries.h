#pragma once
// Wrong passwords are limited for each account, as codes are for each
// number, so a password cannot be guessed at the rate requests come: after
// kWrongInARow wrong ones in a row (by its number or its name alike) the
// account's sign-in is held for kHoldSeconds, every try refused with a text
// that says for how long, the right password too; other accounts go on. A
// right password, a new one (a reset) or the end of the hold starts the
// count afresh. Times are SampleClock's, so a test with --manual-clock
// moves past a hold. Kept while the server runs. Safe from any thread.

#include <optional>
#include <string>

#include "tools/sample-server/ServerReply.h"

namespace SamplePasswordTries {

// The refusal of a wrong password, and of an account nobody has: one answer for both.
inline constexpr const char* kWrongPassword = "用户名或密码错误";
inline constexpr int kWrongInARow = 5;
inline constexpr double kHoldSeconds = 15 * 60;
// The error_id of the refusal of a held sign-in, by which the app shows its text.
inline constexpr int kHeldErrorId = 116;

// The refusal of a sign-in to the account while it is held; nothing when
// its password may be tried.
std::optional<ServerReply> holdOf(const std::string& userId);
// Counts a wrong password; answers its refusal: the plain one, or the hold's
// when this one begins it.
ServerReply wrong(const std::string& userId);
// The right password, or a new one: the count starts afresh.
void forget(const std::string& userId);

}  // namespace SamplePasswordTries
