#include "platform/foundation/Log.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <memory>
#include <mutex>

#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include "platform/foundation/PrivateFiles.h"

namespace Log {
namespace {

// Base name and line of the calling source file on every line.
constexpr const char* kPattern = "%Y-%m-%d %H:%M:%S.%e [%l] [%s:%#] %v";

// Keeps formatted lines for tests while capturing is on.
class CaptureSink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  void setCapturing(bool on) {
    const std::lock_guard lock(linesMutex_);
    capturing_ = on;
    if (!on) lines_.clear();
  }
  std::vector<std::string> take() {
    const std::lock_guard lock(linesMutex_);
    return std::exchange(lines_, {});
  }

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    const std::lock_guard lock(linesMutex_);
    if (!capturing_) return;
    spdlog::memory_buf_t buf;
    formatter_->format(msg, buf);
    std::string line(buf.data(), buf.size());
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    lines_.push_back(std::move(line));
  }
  void flush_() override {}

 private:
  std::mutex linesMutex_;
  bool capturing_ = false;
  std::vector<std::string> lines_;
};

struct State {
  std::mutex mutex;
  std::atomic<int> level{static_cast<int>(Level::Debug)};
  std::shared_ptr<spdlog::sinks::sink> stderrSink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
  std::shared_ptr<CaptureSink> captureSink = std::make_shared<CaptureSink>();
  std::shared_ptr<spdlog::sinks::sink> fileSink;
  std::shared_ptr<spdlog::logger> logger;

  State() { rebuild(); }

  // Called with the mutex held (or from the constructor).
  void rebuild() {
    std::vector<spdlog::sink_ptr> sinks{stderrSink, captureSink};
    if (fileSink) sinks.push_back(fileSink);
    auto made = std::make_shared<spdlog::logger>("zavo", sinks.begin(), sinks.end());
    made->set_pattern(kPattern);
    made->set_level(spdlog::level::trace);
    made->flush_on(spdlog::level::trace);
    logger = std::move(made);
  }

  std::shared_ptr<spdlog::logger> current() {
    const std::lock_guard lock(mutex);
    return logger;
  }
};

State& state() {
  static State s;
  return s;
}

spdlog::level::level_enum toSpdlog(Level level) {
  switch (level) {
    case Level::Trace: return spdlog::level::trace;
    case Level::Debug: return spdlog::level::debug;
    case Level::Info: return spdlog::level::info;
    case Level::Warn: return spdlog::level::warn;
    case Level::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}

// "user" is the sign-in form's name or number; "content" the text a user
// wrote (a private message, a comment, a work's text), sent and read back
// under that name.
constexpr std::array<std::string_view, 18> kSecretKeys = {
    "access_token", "token",          "password",     "pwd",    "rePwd",  "captcha_code",
    "code",         "yzm",            "regisiter_token", "mobile_token", "phone_numbers", "mobile",
    "phone",        "tel",            "user",         "avatar_file",  "file_code",  "content",
};

// The name a key ends with: "photos[0][file_code]" and its form-encoded
// spelling "photos%5B0%5D%5Bfile_code%5D" both end with "file_code".
std::string lastSegment(std::string_view key) {
  std::string plain;
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (key[i] == '%' && i + 2 < key.size() && (key[i + 1] == '5') &&
        (key[i + 2] == 'B' || key[i + 2] == 'b' || key[i + 2] == 'D' || key[i + 2] == 'd')) {
      plain += (key[i + 2] == 'B' || key[i + 2] == 'b') ? '[' : ']';
      i += 2;
    } else {
      plain += key[i];
    }
  }
  while (!plain.empty() && plain.back() == ']') plain.pop_back();
  const auto cut = plain.find_last_of("[.");
  return cut == std::string::npos ? plain : plain.substr(cut + 1);
}

bool isKeyChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '[' || c == ']' || c == '%' || c == '.' ||
         c == '-';
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// End of a quoted text starting at `i` (on the quote); the whole rest when unclosed.
std::size_t endOfQuoted(std::string_view text, std::size_t i) {
  for (std::size_t k = i + 1; k < text.size(); ++k) {
    if (text[k] == '\\') {
      ++k;
    } else if (text[k] == '"') {
      return k + 1;
    }
  }
  return text.size();
}

char closerOf(char c) {
  switch (c) {
    case '[': return ']';
    case '{': return '}';
    case '(': return ')';
    case '<': return '>';
    default: return '\0';
  }
}

// End of a nested value ([...], {...}, (...), <...>) starting at `i`; an
// unbalanced one runs to the end of the text, so nothing after it leaks.
std::size_t endOfNested(std::string_view text, std::size_t i) {
  std::vector<char> closers{closerOf(text[i])};
  for (std::size_t k = i + 1; k < text.size(); ++k) {
    const char c = text[k];
    if (c == '"') {
      k = endOfQuoted(text, k) - 1;
    } else if (closerOf(c) != '\0') {
      closers.push_back(closerOf(c));
    } else if (c == closers.back()) {
      closers.pop_back();
      if (closers.empty()) return k + 1;
    }
  }
  return text.size();
}

std::size_t endOfValue(std::string_view text, std::size_t i) {
  if (i >= text.size()) return i;
  if (text[i] == '"') return endOfQuoted(text, i);
  if (closerOf(text[i]) != '\0') return endOfNested(text, i);
  std::size_t k = i;
  constexpr std::string_view kStops = "&;,\"')]}> \t\r\n";
  while (k < text.size() && kStops.find(text[k]) == std::string_view::npos) ++k;
  return k;
}

}  // namespace

void setLevel(Level level) { state().level = static_cast<int>(level); }

Level level() { return static_cast<Level>(state().level.load()); }

bool enabled(Level level) { return static_cast<int>(level) >= state().level.load(); }

void setFile(const std::string& path) {
  State& s = state();
  std::shared_ptr<spdlog::sinks::sink> sink;
  std::string failure;
  if (!path.empty()) {
    try {
      std::error_code ec;
      const auto parent = std::filesystem::path(path).parent_path();
      if (!parent.empty()) PrivateFiles::createFolders(parent, ec);
      sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
      PrivateFiles::restrictFile(path);
    } catch (const std::exception& e) {
      failure = e.what();
    }
  }
  {
    const std::lock_guard lock(s.mutex);
    s.fileSink = sink;
    s.rebuild();
  }
  if (!failure.empty()) LOG_WARN("cannot open log file {}: {}", path, failure);
}

void write(Level level, const char* file, int line, std::string_view message) {
  if (!enabled(level)) return;
  const std::string clean = escapeControls(scrub(message));
  state().current()->log(spdlog::source_loc{file, line, ""}, toSpdlog(level), spdlog::string_view_t(clean));
}

// Names match as the server spells them: an error's "Code=-1009" is not the
// SMS field "code" and must stay readable.
bool isSecretKey(std::string_view key) {
  const std::string name = lastSegment(key);
  return std::any_of(kSecretKeys.begin(), kSecretKeys.end(),
                     [&](std::string_view secret) { return name == secret; });
}

namespace {

// Beyond this depth a value is masked whole rather than walked further, so a
// hostile reply cannot exhaust the stack of whoever logs it.
constexpr int kMaxRedactDepth = 256;

Value redactedAt(const Value& v, int depth) {
  if (depth > kMaxRedactDepth) return "***";
  if (v.is_object()) {
    Value out = Value::object();
    for (const auto& [key, member] : v.items()) out[key] = isSecretKey(key) ? Value("***") : redactedAt(member, depth + 1);
    return out;
  }
  if (v.is_array()) {
    Value out = Value::array();
    for (const auto& e : v) out.push_back(redactedAt(e, depth + 1));
    return out;
  }
  return v;
}

}  // namespace

Value redacted(const Value& v) { return redactedAt(v, 0); }

std::string describeForLog(const Value& v) {
  std::string text = describe(redacted(v));
  if (!v.is_array() && !v.is_object()) return text;
  // A collection's description breaks lines only between members (its texts
  // are quoted with their line breaks escaped): each break and the indent
  // after it become one blank.
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n') {
      out += text[i];
      continue;
    }
    while (i + 1 < text.size() && text[i + 1] == ' ') ++i;
    out += ' ';
  }
  return out;
}

// Finds key=value, key: value, "key":"value" and key = value; with a secret
// key and masks the value (quoted, nested or bare) as *** .
std::string scrub(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    const bool atBoundary = i == 0 || !isKeyChar(text[i - 1]);
    const bool quoted = text[i] == '"' && i + 1 < n && isKeyChar(text[i + 1]) && atBoundary;
    if (!quoted && !(atBoundary && isKeyChar(text[i]))) {
      out += text[i++];
      continue;
    }
    const std::size_t keyStart = quoted ? i + 1 : i;
    std::size_t keyEnd = keyStart;
    while (keyEnd < n && isKeyChar(text[keyEnd])) ++keyEnd;
    std::size_t k = keyEnd;
    if (quoted && k < n && text[k] == '"') ++k;
    while (k < n && isBlank(text[k])) ++k;
    if (k < n && (text[k] == '=' || text[k] == ':') && isSecretKey(text.substr(keyStart, keyEnd - keyStart))) {
      ++k;
      while (k < n && isBlank(text[k])) ++k;
      out.append(text.substr(i, k - i));
      const std::size_t valueEnd = endOfValue(text, k);
      if (valueEnd > k) out += text[k] == '"' ? "\"***\"" : "***";
      i = valueEnd;
    } else {
      out.append(text.substr(i, keyEnd - i));
      i = keyEnd;
    }
  }
  return out;
}

namespace {

// The length of the UTF-8 sequence starting at `i`, 0 when the bytes there
// are not one (a stray continuation, an overlong form, a surrogate, past
// U+10FFFF, or cut short).
std::size_t utf8SequenceLength(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  }
  return length;
}

void appendHexEscape(std::string& out, const char* prefix, unsigned value, int digits) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += prefix;
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kHex[(value >> shift) & 0xF];
}

}  // namespace

std::string escapeControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    if (c < 0x80) {
      switch (c) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: appendHexEscape(out, "\\x", c, 2);
      }
      ++i;
      continue;
    }
    const std::size_t length = utf8SequenceLength(text, i);
    if (length == 0) {
      appendHexEscape(out, "\\x", c, 2);
      ++i;
    } else if (c == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      // U+0080 to U+009F: the C1 controls (U+009B starts a terminal sequence).
      appendHexEscape(out, "\\u", static_cast<unsigned char>(text[i + 1]), 4);
      i += 2;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  return out;
}

std::vector<std::string> takeCaptured() { return state().captureSink->take(); }

void setCapturing(bool on) { state().captureSink->setCapturing(on); }

}  // namespace Log
