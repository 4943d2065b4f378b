/*
 * Loads the first-letter table from the bundle once, on first use, and checks it. Lookups index
 * into the table by a unit's offset from kFirst, and an empty table stands for one that is missing
 * or damaged.
 */
#include "app/publishing/MandarinFirstLetter.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/foundation/Log.h"
#include "platform/foundation/NSBundle.h"

namespace MandarinFirstLetter {
namespace {

std::string readTable() {
  const auto path = NSBundle::mainBundle()->pathForResource_ofType(kResourceName, "txt");
  if (!path) {
    LOG_ERROR("first-letter table {}.txt is missing from the resources", kResourceName);
    return {};
  }
  std::ifstream file(*path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  std::string table = bytes.str();
  while (!table.empty() && (table.back() == '\n' || table.back() == '\r')) table.pop_back();
  if (!isWellFormed(table)) {
    LOG_ERROR("first-letter table {} is damaged; Chinese names go to #", *path);
    // Returns empty rather than a partial table, so every lookup then gives nothing.
    return {};
  }
  return table;
}

const std::string& table() {
  // A function-local static, so the file is read and any error logged only once.
  static const std::string loaded = readTable();
  return loaded;
}

}  // namespace

bool isWellFormed(std::string_view candidate) {
  return candidate.size() == kCount &&
         std::all_of(candidate.begin(), candidate.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

std::optional<char> letterFor(char16_t unit) {
  if (unit < kFirst || unit > kLast) return std::nullopt;
  const std::string& letters = table();
  if (letters.empty()) return std::nullopt;
  // The range check and the size check in isWellFormed keep unit - kFirst within 0..kCount-1.
  return letters[unit - kFirst];
}

}  // namespace MandarinFirstLetter
