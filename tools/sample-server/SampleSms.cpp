#include "tools/sample-server/SampleSms.h"

#include "platform/foundation/Log.h"

namespace SampleSms {

namespace {
std::string masked(const std::string& number) {
  if (number.size() < 7) return "****";
  return number.substr(0, 3) + "****" + number.substr(number.size() - 4);
}
}  // namespace

void send(const std::string& number, const std::string& purpose) {
  LOG_INFO("sample SMS to {} ({}): the code is {}", masked(number), purpose, kCode);
}

ServerReply refusalWithId(const std::string& message, int errorId) {
  return ServerReply::bytes(toJSON(Value{{"status", 0}, {"error_info", message}, {"error_id", errorId}}),
                            "text/html; charset=utf-8");
}

}  // namespace SampleSms
