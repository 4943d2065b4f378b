/*
 * Holds the process-wide Settings and loads them from a JSON file named on the command line or in
 * ZAVO_SETTINGS. Each file key is matched against kFields, and the variant in each Field decides
 * how apply checks and stores the value. Loading starts from defaults(), stops at the first
 * problem without touching the shared copy, and installs the result through set() only on success.
 */
#include "platform/foundation/Settings.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string_view>
#include <variant>

#include <pwd.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

namespace {

// Pairs a file key with a pointer to the Settings member it fills. The variant's alternative picks
// the kind check apply uses.
struct Field {
  const char* name;
  std::variant<std::string Settings::*, long long Settings::*, double Settings::*> member;
};

// Every field the settings file may hold, under the member's own name.
const Field kFields[] = {
    {"serverAddress", &Settings::serverAddress},
    {"appValue", &Settings::appValue},
    {"imageHost", &Settings::imageHost},
    {"keyPhrase", &Settings::keyPhrase},
    {"umengAppKey", &Settings::umengAppKey},
    {"wechatAppId", &Settings::wechatAppId},
    {"weiboAppKey", &Settings::weiboAppKey},
    {"weiboCallbackPrefix", &Settings::weiboCallbackPrefix},
    {"weiboRedirectURI", &Settings::weiboRedirectURI},
    {"crashReportAppId", &Settings::crashReportAppId},
    {"storePageURL", &Settings::storePageURL},
    {"dataRoot", &Settings::dataRoot},
    {"maxImagePixels", &Settings::maxImagePixels},
    {"imageMemoryCacheBytes", &Settings::imageMemoryCacheBytes},
    {"imageDiskCacheBytes", &Settings::imageDiskCacheBytes},
    {"imageDiskCacheMaxAgeSeconds", &Settings::imageDiskCacheMaxAgeSeconds},
    {"requestTimeout", &Settings::requestTimeout},
    {"writeConnectionMaxIdleSeconds", &Settings::writeConnectionMaxIdleSeconds},
};

std::string homeFolder() {
  // Falls back from HOME to the password database, and then to /tmp when neither gives a folder.
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) return pw->pw_dir;
  return "/tmp";
}

std::string defaultDataRoot() {
  // ZAVO_DATA_DIR, when set and non-empty, wins. Otherwise HOME=/home/u gives
  // /home/u/.local/share/zavo.
  if (const char* chosen = std::getenv("ZAVO_DATA_DIR"); chosen != nullptr && *chosen != '\0') return chosen;
  return homeFolder() + "/.local/share/zavo";
}

std::mutex& sharedMutex() {
  static std::mutex m;
  return m;
}

Settings& sharedSlot() {
  // Built from defaults() on first use.
  static Settings s = Settings::defaults();
  return s;
}

void fail(NSError* error, const std::string& path, const std::string& problem) {
  // Every settings problem shares domain "Settings", code 1, and a message that starts with the
  // file path.
  if (error != nullptr) *error = NSError{"Settings", 1, "settings file " + path + ": " + problem};
}

// nlohmann's messages start with "[json.exception.parse_error.101] "; the
// rest (line, column, what was expected) is what a reader needs.
std::string withoutExceptionTag(const std::string& what) {
  if (!what.empty() && what.front() == '[') {
    const auto close = what.find("] ");
    if (close != std::string::npos) return what.substr(close + 2);
  }
  return what;
}

std::string kindName(const nlohmann::json& v) {
  switch (v.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "a boolean";
    case nlohmann::json::value_t::string: return "a text";
    case nlohmann::json::value_t::array: return "an array";
    case nlohmann::json::value_t::object: return "an object";
    case nlohmann::json::value_t::number_float: return "a real number";
    // The remaining value types, both integer kinds among them, fall here.
    default: return "an integer";
  }
}

// Reads one member into `s`; an error text when its kind is wrong.
std::string apply(Settings& s, const Field& field, const nlohmann::json& v) {
  const std::string where = std::string("field \"") + field.name + "\" ";
  if (auto text = std::get_if<std::string Settings::*>(&field.member)) {
    if (!v.is_string()) return where + "must be a text, not " + kindName(v);
    s.**text = v.get<std::string>();
    return {};
  }
  if (auto integer = std::get_if<long long Settings::*>(&field.member)) {
    if (!v.is_number_integer()) return where + "must be an integer, not " + kindName(v);
    // nlohmann holds non-negative literals as unsigned, so the upper bound is checked there and
    // the sign on the signed path. Thus -1 and 2^63 are rejected, while 0 is accepted.
    if (v.is_number_unsigned() ? v.get<unsigned long long>() > 0x7fffffffffffffffULL : v.get<long long>() < 0) {
      return where + "must be a non-negative integer that fits 64 bits";
    }
    s.**integer = v.get<long long>();
    return {};
  }
  const auto real = std::get<double Settings::*>(field.member);
  // Any number fits a double member, so 30 is stored as 30.0. Zero and negative values are
  // rejected.
  if (!v.is_number()) return where + "must be a number, not " + kindName(v);
  if (v.get<double>() <= 0) return where + "must be above 0";
  s.*real = v.get<double>();
  return {};
}

}  // namespace

Settings Settings::defaults() {
  // Members not assigned below keep the values Settings itself initialises them with.
  Settings s;
  s.serverAddress = "https://api.zavo.example/index.php";
  s.appValue = "zavo";
  s.imageHost = "https://img.zavo.example";
  s.keyPhrase = "red fox at sea";
  s.umengAppKey = "5ac5703bab6ffc9d98b351ae";
  s.wechatAppId = "wx3f9a1c7e5b2d8f40";
  s.weiboAppKey = "2847561930";
  s.weiboCallbackPrefix = "wb604918273655";
  s.weiboRedirectURI = "https://api.weibo.example/oauth2/default.html";
  s.crashReportAppId = "900017342";
  s.storePageURL = "https://apps.zavo.example/app/zavo";
  s.dataRoot = defaultDataRoot();
  return s;
}

const Settings& Settings::shared() {
  // The lock covers only fetching the reference. The caller reads the object after it is released.
  const std::lock_guard lock(sharedMutex());
  return sharedSlot();
}

void Settings::set(const Settings& s) {
  const std::lock_guard lock(sharedMutex());
  sharedSlot() = s;
}

std::optional<Settings> Settings::loadFile(const std::string& path, NSError* error) {
  // Binary mode keeps the text byte for byte for the parser.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    fail(error, path, std::string("cannot be read: ") + std::strerror(errno));
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  nlohmann::json root;
  try {
    // The whole text is parsed at once, and any parse exception becomes a malformed-JSON error.
    root = nlohmann::json::parse(text.str());
  } catch (const nlohmann::json::exception& e) {
    fail(error, path, "malformed JSON: " + withoutExceptionTag(e.what()));
    return std::nullopt;
  }
  if (!root.is_object()) {
    fail(error, path, "the top level must be an object, not " + kindName(root));
    return std::nullopt;
  }
  // Keys absent from the file keep their defaults, so an empty object yields defaults() unchanged.
  Settings s = defaults();
  for (const auto& [key, value] : root.items()) {
    const Field* field = nullptr;
    for (const Field& f : kFields) {
      // A linear scan over kFields. The names are distinct, so at most one matches.
      if (key == f.name) field = &f;
    }
    if (field == nullptr) {
      // An unrecognised key fails the whole load rather than being skipped.
      fail(error, path, "unknown field \"" + key + "\"");
      return std::nullopt;
    }
    // The first wrongly typed field ends the load. The shared settings keep their earlier value.
    if (const std::string problem = apply(s, *field, value); !problem.empty()) {
      fail(error, path, problem);
      return std::nullopt;
    }
  }
  set(s);
  return s;
}

// The first "--settings" argument, in either form, decides. Only when none appears is
// ZAVO_SETTINGS consulted, and without both, defaults are installed.
std::optional<Settings> Settings::loadFromCommandLine(int argc, char** argv, NSError* error) {
  constexpr std::string_view kFlag = "--settings";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == kFlag) {
      // "--settings" as the last argument, or followed by an empty one, is an error rather than a
      // fall-through to the environment.
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        if (error != nullptr) *error = NSError{"Settings", 2, "--settings needs a file path"};
        return std::nullopt;
      }
      return loadFile(argv[i + 1], error);
    }
    // Compares the first 11 characters. "--settings=/etc/z.json" loads "/etc/z.json", while a bare
    // "--settings=" fails.
    if (arg.substr(0, kFlag.size() + 1) == "--settings=") {
      if (arg.size() == kFlag.size() + 1) {
        if (error != nullptr) *error = NSError{"Settings", 2, "--settings needs a file path"};
        return std::nullopt;
      }
      return loadFile(std::string(arg.substr(kFlag.size() + 1)), error);
    }
  }
  if (const char* env = std::getenv("ZAVO_SETTINGS"); env != nullptr && *env != '\0') return loadFile(env, error);
  // Defaults are installed too, so the shared copy reflects this start even when earlier code had
  // set other values.
  Settings s = defaults();
  set(s);
  return s;
}
