#include "app/base/server/WritesInFlightFile.h"

#include <optional>
#include <string_view>

#include "app/base/model/ReadingRules.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSFileManager.h"

namespace WritesInFlightFile {

namespace {

constexpr const char* kLedger = "unknown-writes";
constexpr int kVersion = 2;

// An entry line or list element as a value: nullopt, said in the log, when
// it does not read (malformed JSON, bytes that are no UTF-8), is no entry or
// is another account's.
std::optional<Entry> entryOf(std::string_view text, const std::string& account, const std::string& file) {
  const auto value = parseJSON(text);
  const Value* item = value ? findKey(*value, "item") : nullptr;
  const Value* facts = value ? findKey(*value, "facts") : nullptr;
  if (item == nullptr || !item->is_string() || facts == nullptr || !facts->is_object()) {
    LOG_WARN("unknown writes in {}: an entry that does not read is dropped", file);
    return std::nullopt;
  }
  // Entries of the earlier form name no account: the file's own.
  if (const Value* owner = findKey(*value, "account"); owner != nullptr && *owner != Value(account)) {
    LOG_WARN("unknown writes in {}: {} is another account's, never loaded here", file, item->get<std::string>());
    return std::nullopt;
  }
  return Entry{item->get<std::string>(), *facts};
}

// The top-level elements of a JSON list as texts, found by their brackets
// and quotes alone, so that one element's damage leaves the others whole;
// nullopt when the text is no list, or is cut short before its end.
std::optional<std::vector<std::string_view>> listElements(std::string_view text) {
  std::size_t at = text.find_first_not_of(" \t\r\n");
  if (at == std::string_view::npos || text[at] != '[') return std::nullopt;
  std::vector<std::string_view> elements;
  int depth = 0;
  bool inText = false;
  bool escaped = false;
  std::size_t start = at + 1;
  for (std::size_t i = at + 1; i < text.size(); ++i) {
    const char c = text[i];
    if (inText) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inText = false;
      }
      continue;
    }
    switch (c) {
      case '"':
        inText = true;
        break;
      case '[':
      case '{':
        ++depth;
        break;
      case ']':
      case '}':
        if (depth == 0) {
          if (c != ']') return std::nullopt;
          const auto last = text.substr(start, i - start);
          if (last.find_first_not_of(" \t\r\n") != std::string_view::npos) elements.push_back(last);
          return elements;
        }
        --depth;
        break;
      case ',':
        if (depth == 0) {
          elements.push_back(text.substr(start, i - start));
          start = i + 1;
        }
        break;
      default:
        break;
    }
  }
  return std::nullopt;
}

// The file in the earlier form: entries of a list, each read alone.
Read readList(std::string_view text, const std::string& account, const std::string& file, bool* damaged) {
  Read read;
  read.changed = true;
  auto elements = listElements(text);
  if (!elements) {
    *damaged = true;
    LOG_WARN("unknown writes in {}: the list is cut short or no list", file);
    return read;
  }
  for (const auto element : *elements) {
    if (auto entry = entryOf(element, account, file)) {
      read.entries.push_back(std::move(*entry));
    } else {
      *damaged = true;
    }
  }
  return read;
}

}  // namespace

Read read(const std::string& file, const std::string& account) {
  const auto files = NSFileManager::defaultManager();
  if (!files->fileExistsAtPath(file)) return {};
  NSError error;
  const auto bytes = files->contentsAtPath(file, &error);
  if (!bytes) {
    LOG_WARN("unknown writes in {} cannot be read: {}", file, error.description());
    return {};
  }
  const std::string text(bytes->begin(), bytes->end());
  bool damaged = false;
  Read read;
  const std::size_t firstEnd = text.find('\n');
  const auto header = parseJSON(std::string_view(text).substr(0, firstEnd));
  if (header && header->is_object() && Reading::plain(*header, "ledger") == kLedger) {
    if (const auto owner = Reading::plain(*header, "account"); owner && *owner != account) {
      LOG_WARN("unknown writes in {} are another account's: none are loaded, the file is set aside", file);
      setAside(file, false);
      return {};
    }
    std::size_t at = firstEnd == std::string::npos ? text.size() : firstEnd + 1;
    while (at < text.size()) {
      std::size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      const std::string_view line = std::string_view(text).substr(at, end - at);
      at = end + 1;
      if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
      if (auto entry = entryOf(line, account, file)) {
        read.entries.push_back(std::move(*entry));
        continue;
      }
      read.changed = true;
      damaged = true;
    }
  } else {
    read = readList(text, account, file, &damaged);
  }
  if (damaged) {
    // What was not loaded is kept beside the ledger before it is written again.
    const bool nothingRead = read.entries.empty();
    const std::string aside = setAside(file, !nothingRead);
    if (!aside.empty()) LOG_WARN("unknown writes: {} is kept as {}", file, aside);
  }
  return read;
}

std::string text(const std::vector<Entry>& entries, const std::string& account) {
  std::string all = toJSON(Value{{"ledger", kLedger}, {"version", kVersion}, {"account", account}}) + "\n";
  for (const auto& entry : entries) {
    all += toJSON(Value{{"item", entry.item}, {"account", account}, {"facts", entry.facts}}) + "\n";
  }
  return all;
}

std::string setAside(const std::string& file, bool keepFile) {
  const auto files = NSFileManager::defaultManager();
  for (int n = 1; n < 1000; ++n) {
    const std::string aside = file + ".unreadable-" + std::to_string(n);
    if (files->fileExistsAtPath(aside)) continue;
    NSError error;
    const bool done = keepFile ? files->copyItemAtPath_toPath(file, aside, &error)
                               : files->moveItemAtPath_toPath(file, aside, &error);
    if (!done) {
      LOG_ERROR("unknown writes: {} could not be set aside: {}", file, error.description());
      return "";
    }
    return aside;
  }
  return "";
}

}  // namespace WritesInFlightFile
