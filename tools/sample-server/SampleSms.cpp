#include "tools/sample-server/SampleSms.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <random>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"

namespace SampleSms {

namespace {

struct Code {
  std::string digits;
  double sentAt = 0;
  int triesLeft = kTries;
};

struct Store {
  std::mutex mutex;
  std::map<std::string, Code> codes;
  std::string outbox;
  double lifetime = kLifetimeSeconds;
  std::mt19937 random{std::random_device{}()};
};

Store& store() {
  static Store instance;
  return instance;
}

std::string masked(const std::string& number) {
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
void writeOutbox(const Store& s, const std::string& number, const std::optional<std::string>& digits) {
  if (s.outbox.empty() || !isPlainNumber(number)) return;
  std::error_code error;
  const std::filesystem::path file = std::filesystem::path(s.outbox) / number;
  if (!digits) {
    std::filesystem::remove(file, error);
    return;
  }
  std::filesystem::create_directories(s.outbox, error);
  std::ofstream(file, std::ios::trunc) << *digits;
}

// Called with the store locked.
void drop(Store& s, std::map<std::string, Code>::iterator it) {
  writeOutbox(s, it->first, std::nullopt);
  s.codes.erase(it);
}

}  // namespace

void configure(const std::string& outboxFolder, double lifetimeSeconds) {
  Store& s = store();
  const std::lock_guard lock(s.mutex);
  s.outbox = outboxFolder;
  s.lifetime = lifetimeSeconds;
}

void send(const std::string& number, const std::string& purpose) {
  Store& s = store();
  std::string digits;
  {
    const std::lock_guard lock(s.mutex);
    char text[8];
    std::snprintf(text, sizeof text, "%06d", std::uniform_int_distribution<int>(0, 999999)(s.random));
    digits = text;
    s.codes[number] = Code{digits, Clock::now(), kTries};
    writeOutbox(s, number, digits);
  }
  LOG_INFO("sample SMS to {} ({}): the code is {}", masked(number), purpose, digits);
}

bool check(const std::string& number, const std::string& code) {
  Store& s = store();
  const std::lock_guard lock(s.mutex);
  const auto it = s.codes.find(number);
  if (it == s.codes.end()) return false;
  if (Clock::now() - it->second.sentAt >= s.lifetime) {
    drop(s, it);
    return false;
  }
  if (!code.empty() && code == it->second.digits) {
    drop(s, it);
    return true;
  }
  if (--it->second.triesLeft <= 0) drop(s, it);
  return false;
}

ServerReply refusalWithId(const std::string& message, int errorId) {
  return ServerReply::bytes(toJSON(Value{{"status", 0}, {"error_info", message}, {"error_id", errorId}}),
                            "text/html; charset=utf-8");
}

}  // namespace SampleSms
