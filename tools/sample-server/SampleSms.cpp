/*
 * Keeps one process-wide store, guarded by a single mutex, that maps each phone number to its
 * current code, the purpose it was sent for, its send time and its hourly counters. send opens a
 * fresh hour window once the last one has run out. It then refuses a request within the resend
 * time (marking a possible repeat) or past the hour's tries or codes; otherwise it draws a
 * six-digit code and mirrors it into the number's outbox file. check either accepts the code or
 * counts a wrong try, and drops the code and its outbox file once it is used, expired or out of
 * tries. configure forgets every number and wipes the outbox folder.
 */
#include "tools/sample-server/SampleSms.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PrivateFiles.h"
#include "tools/sample-server/SampleClock.h"
#include "tools/sample-server/SampleSecrets.h"

namespace SampleSms {

namespace {

// What the store knows of one number.
struct Number {
  // The current code; empty when none is good.
  std::string digits;
  // What it was sent for.
  std::string purpose;
  // When the current code went out; check measures the code's age from it and send measures the
  // resend wait.
  double sentAt = 0;
  // The hour that began with the window's first code.
  double windowStart = 0;
  // Counts codes sent in the current hour window; it is reset only when send opens a new window.
  int codesInWindow = 0;
  // Wrong tries left for all of the window's codes together, so a new code within the hour brings
  // no fresh tries.
  int triesLeft = kTries;
  // False for a number first created by the map lookup in send, so its first request opens a
  // window and is never taken as a resend.
  bool sentBefore = false;
};

struct Store {
  std::mutex mutex;
  std::map<std::string, Number> numbers;
  std::string outbox;
  double lifetime = kLifetimeSeconds;
};

// A function-local static, made on first use and shared by every thread.
Store& store() {
  static Store instance;
  return instance;
}

std::string masked(const std::string& number) {
  // A number too short to show three digits and four digits is hidden whole; "13812345678" shows
  // as "138****5678".
  if (number.size() < 7) return "****";
  return number.substr(0, 3) + "****" + number.substr(number.size() - 4);
}

// Only digits name an outbox file, so no number can reach another path.
bool isPlainNumber(const std::string& number) {
  if (number.empty() || number.size() > 20) return false;
  for (const char c : number) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Called with the store locked.
void writeOutbox(const Store& s, const std::string& number, const std::string& digits) {
  if (s.outbox.empty() || !isPlainNumber(number)) return;
  std::error_code error;
  const std::string file = (std::filesystem::path(s.outbox) / number).string();
  if (digits.empty()) {
    std::filesystem::remove(file, error);
    return;
  }
  if (PrivateFiles::createFolders(s.outbox, error)) (void)AtomicFile::write(file, digits);
}

// Called with the store locked.
void dropCode(Store& s, const std::string& number, Number& entry) {
  entry.digits.clear();
  writeOutbox(s, number, "");
}

// Never less than one, so a wait never reads as zero: 0.2 gives 1 and 59.3 gives 60.
long long roundUp(double value) { return static_cast<long long>(std::ceil(std::max(value, 1.0))); }

}  // namespace

void configure(const std::string& outboxFolder, double lifetimeSeconds) {
  Store& s = store();
  const std::lock_guard lock(s.mutex);
  s.outbox = outboxFolder;
  s.lifetime = lifetimeSeconds;
  s.numbers.clear();
  std::error_code error;
  if (!outboxFolder.empty()) std::filesystem::remove_all(outboxFolder, error);
}

double lifetime() {
  Store& s = store();
  const std::lock_guard lock(s.mutex);
  return s.lifetime;
}

Sending send(const std::string& number, const std::string& purpose) {
  Store& s = store();
  std::string digits;
  Sending sending;
  {
    const std::lock_guard lock(s.mutex);
    const double now = SampleClock::now();
    Number& entry = s.numbers[number];
    if (!entry.sentBefore || now >= entry.windowStart + kWindowSeconds) {
      entry.windowStart = now;
      entry.codesInWindow = 0;
      entry.triesLeft = kTries;
    }
    // Returns before any counter moves, so a request within the resend time spends none of the
    // hour's codes.
    if (entry.sentBefore && now - entry.sentAt < kResendSeconds) {
      sending.resendAfter = roundUp(kResendSeconds - (now - entry.sentAt));
      sending.refusal = "验证码已发送，请" + std::to_string(sending.resendAfter) + "秒后再试";
      sending.repeat = entry.purpose == purpose && !entry.digits.empty() && now - entry.sentAt < s.lifetime;
      if (sending.repeat) {
        LOG_INFO(
            "sample SMS to {} ({}): asked again within the minute, nothing more sent (the last code, sent {} s ago, "
            "stands)",
            masked(number), purpose, static_cast<long long>(now - entry.sentAt));
      }
      return sending;
    }
    // Whole minutes left in the window, rounded up: with 130 s left, 130/60 is about 2.17, which
    // gives "3分钟后再试".
    const std::string later = std::to_string(roundUp((entry.windowStart + kWindowSeconds - now) / 60)) + "分钟后再试";
    if (entry.triesLeft <= 0) {
      sending.refusal = "验证码错误次数过多，请" + later;
      return sending;
    }
    if (entry.codesInWindow >= kCodesPerHour) {
      sending.refusal = "获取验证码次数过多，请" + later;
      return sending;
    }
    char text[8];
    // The number is zero-padded to six digits (4207 becomes "004207"); the buffer holds six digits
    // and the terminator.
    std::snprintf(text, sizeof text, "%06u", SampleSecrets::randomBelow(1000000));
    digits = text;
    entry.digits = digits;
    entry.purpose = purpose;
    entry.sentAt = now;
    entry.sentBefore = true;
    ++entry.codesInWindow;
    writeOutbox(s, number, digits);
    sending.resendAfter = static_cast<long long>(kResendSeconds);
  }
  LOG_INFO("sample SMS to {} ({}): the code is {}", masked(number), purpose, digits);
  return sending;
}

Value sentData(const Sending& sending, Value extra) {
  extra["resend_seconds"] = sending.resendAfter;
  return extra;
}

bool check(const std::string& number, const std::string& code) {
  Store& s = store();
  const std::lock_guard lock(s.mutex);
  const auto it = s.numbers.find(number);
  if (it == s.numbers.end() || it->second.digits.empty()) return false;
  Number& entry = it->second;
  // Age is checked before the comparison, so a right code past its lifetime is refused and
  // dropped.
  if (SampleClock::now() - entry.sentAt >= s.lifetime) {
    dropCode(s, number, entry);
    return false;
  }
  if (!code.empty() && code == entry.digits) {
    dropCode(s, number, entry);
    return true;
  }
  // With kTries at 5, the fifth wrong try drops the code. triesLeft stays at or below zero, so
  // send refuses until the window ends.
  if (--entry.triesLeft <= 0) dropCode(s, number, entry);
  return false;
}

}  // namespace SampleSms
