#pragma once
// Logging with the source file's name and line on every line, to stderr and a
// file (spdlog). Messages use fmt's "{}" placeholders; a Value argument is
// written as its one-line description with secret members masked. Every line
// also passes a scrubber that masks secret form fields and reply members
// written as key=value, "key":"value" or key = value; (access_token, token,
// password, pwd, rePwd, captcha_code, code, yzm, regisiter_token,
// mobile_token, phone_numbers, mobile, phone, tel, user, Base64 picture
// fields, and content: the text a user wrote, a private message's among
// them), so no secret reaches a log line in the clear whatever the caller
// formats. Then every control character (C0, DEL, C1) and every byte that is
// not UTF-8 is written as an escape such as \n or \x1b, so a record is one
// line and a typed escape sequence never reaches a terminal showing the log.

#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "platform/foundation/Value.h"

namespace Log {
enum class Level { Trace, Debug, Info, Warn, Error };

void setLevel(Level level);
Level level();
// Whether a line at `level` is written (the macros skip formatting otherwise).
bool enabled(Level level);
// Also writes to this file (appended); empty turns the file off.
void setFile(const std::string& path);
void write(Level level, const char* file, int line, std::string_view message);

// The value with every secret member's value replaced by "***" (recursively).
Value redacted(const Value& v);
// Its description, redacted, with arrays and dictionaries on one line:
// "{ status = 0; data = ( 1, \"<null>\" ); }".
std::string describeForLog(const Value& v);
// A text with secret fields masked (what the scrubber does to every line).
std::string scrub(std::string_view text);
// The text with control characters and bytes that are not UTF-8 escaped
// (what happens to every line after the scrubber).
std::string escapeControls(std::string_view text);
bool isSecretKey(std::string_view key);

// Lines written since the last call, after scrubbing (tests).
std::vector<std::string> takeCaptured();
void setCapturing(bool on);
}  // namespace Log

template <>
struct fmt::formatter<Value> : fmt::formatter<std::string> {
  template <typename Ctx>
  auto format(const Value& v, Ctx& ctx) const {
    return fmt::formatter<std::string>::format(Log::describeForLog(v), ctx);
  }
};

#define ZLOG_AT(level, ...) \
  (::Log::enabled(level) ? ::Log::write(level, __FILE__, __LINE__, ::fmt::format(__VA_ARGS__)) : void())
#define LOG_TRACE(...) ZLOG_AT(::Log::Level::Trace, __VA_ARGS__)
#define LOG_DEBUG(...) ZLOG_AT(::Log::Level::Debug, __VA_ARGS__)
#define LOG_INFO(...) ZLOG_AT(::Log::Level::Info, __VA_ARGS__)
#define LOG_WARN(...) ZLOG_AT(::Log::Level::Warn, __VA_ARGS__)
#define LOG_ERROR(...) ZLOG_AT(::Log::Level::Error, __VA_ARGS__)
