#pragma once
// The sample server's stand-in for texting a code: every code it "sends" is
// the fixed kCode, and the sending is written to the server's log (the
// number masked) instead of to a phone.

#include <string>

#include "tools/sample-server/ServerReply.h"

namespace SampleSms {

inline constexpr const char* kCode = "123456";

// Logs that the code went to `number` for `purpose` ("注册", "找回密码", ...).
void send(const std::string& number, const std::string& purpose);

// A refusal that also names an error number ({"status":0,"error_info","error_id"}).
ServerReply refusalWithId(const std::string& message, int errorId);

}  // namespace SampleSms
