#include "app/base/util/AppUtils.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSRegularExpression.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Text.h"

namespace {

constexpr const char* kTokenPattern = R"(\[[a-zA-Z0-9_]+\])";

using EmojiTable = std::map<std::string, std::string, std::less<>>;

// Token to emoji, from the first list of the table; the first row of a token wins.
EmojiTable readEmojiTable(const std::string& path) {
  EmojiTable table;
  const auto root = PropertyList::arrayWithContentsOfFile(path);
  if (!root || root->empty() || !root->front().is_array()) return table;
  for (const Value& entry : root->front()) {
    const Value* text = findKey(entry, "text");
    const Value* emoji = findKey(entry, "emojiString");
    if (text == nullptr || emoji == nullptr || !text->is_string() || !emoji->is_string()) continue;
    table.emplace(text->get<std::string>(), emoji->get<std::string>());
  }
  return table;
}

// The table is a read-only resource: it is read once for its bundle path and
// kept (every comment row and drag step asks for it).
std::shared_ptr<const EmojiTable> emojiTable() {
  static std::mutex mutex;
  static std::string keptPath;
  static std::shared_ptr<const EmojiTable> kept;
  const auto path = NSBundle::mainBundle()->pathForResource_ofType("EmojisList", "plist");
  if (!path) {
    LOG_WARN("the emoji table EmojisList is missing");
    return std::make_shared<const EmojiTable>();
  }
  const std::lock_guard lock(mutex);
  if (!kept || keptPath != *path) {
    kept = std::make_shared<const EmojiTable>(readEmojiTable(*path));
    keptPath = *path;
  }
  return kept;
}

}  // namespace

std::string AppUtils::replaceTextWithEmoji(const std::optional<std::string>& text) {
  if (!text || text->empty()) return std::string();
  const auto kept = emojiTable();
  const EmojiTable& table = *kept;
  static const auto tokens =
      NSRegularExpression::regularExpressionWithPattern_options_error(kTokenPattern, NSRegularExpressionCaseInsensitive);
  if (table.empty() || !tokens) return *text;

  std::vector<std::pair<NSRange, const std::string*>> replacements;
  for (const auto& match : tokens->matchesInString(*text)) {
    const auto found = table.find(Text::substringWithRange(*text, match.range));
    if (found != table.end()) replacements.emplace_back(match.range, &found->second);
  }
  // Last to first, so the earlier ranges stay valid as lengths change.
  std::u16string result = Text::toUTF16(*text);
  for (auto it = replacements.rbegin(); it != replacements.rend(); ++it) {
    result.replace(it->first.location, it->first.length, Text::toUTF16(*it->second));
  }
  return Text::fromUTF16(result);
}
