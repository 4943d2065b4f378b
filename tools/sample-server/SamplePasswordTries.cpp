/*
 * Counts wrong passwords for each account in one process-wide map under a mutex, along with the
 * time its hold ends. holdOf is asked before a password is judged. wrong counts one and starts the
 * hold when the count reaches kWrongInARow, and forget erases the account. Both holdOf and wrong
 * first drop a hold that has ended, together with its count.
 */
#include "tools/sample-server/SamplePasswordTries.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "platform/foundation/Log.h"
#include "tools/sample-server/SampleClock.h"

namespace SamplePasswordTries {

namespace {

struct Account {
  int wrongInARow = 0;
  // When the hold ends; 0 while none.
  double heldUntil = 0;
};

struct Store {
  std::mutex mutex;
  std::map<std::string, Account> accounts;
};

Store& store() {
  static Store instance;
  return instance;
}

ServerReply heldRefusal(double heldUntil, double now) {
  // Minutes left are rounded up, and are at least one: 61 seconds left give 2, and 20 seconds give
  // 1.
  const auto minutes = static_cast<long long>(std::ceil(std::max((heldUntil - now) / 60, 1.0)));
  return ServerReply::refusalWithId("密码错误次数过多，请" + std::to_string(minutes) + "分钟后再试", kHeldErrorId);
}

// Called with the store locked: a hold that has ended is forgotten with its count.
void endPastHold(Account& account, double now) {
  if (account.heldUntil > 0 && now >= account.heldUntil) account = {};
}

}  // namespace

std::optional<ServerReply> holdOf(const std::string& userId) {
  Store& s = store();
  const std::lock_guard lock(s.mutex);
  const auto it = s.accounts.find(userId);
  if (it == s.accounts.end()) return std::nullopt;
  const double now = SampleClock::now();
  endPastHold(it->second, now);
  if (it->second.heldUntil == 0) return std::nullopt;
  return heldRefusal(it->second.heldUntil, now);
}

ServerReply wrong(const std::string& userId) {
  Store& s = store();
  const std::lock_guard lock(s.mutex);
  // An account seen for the first time gets a fresh entry here.
  Account& account = s.accounts[userId];
  const double now = SampleClock::now();
  endPastHold(account, now);
  // With five in a row, tries one to four get the plain refusal; the fifth sets the hold and
  // answers 15 minutes.
  if (++account.wrongInARow < kWrongInARow) return ServerReply::refusal(kWrongPassword);
  account.heldUntil = now + kHoldSeconds;
  LOG_INFO("sign-in of user {} held for {} s after {} wrong passwords in a row", userId,
           static_cast<long long>(kHoldSeconds), account.wrongInARow);
  return heldRefusal(account.heldUntil, now);
}

void forget(const std::string& userId) {
  Store& s = store();
  const std::lock_guard lock(s.mutex);
  s.accounts.erase(userId);
}

}  // namespace SamplePasswordTries
