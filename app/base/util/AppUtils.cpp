#include "app/base/util/AppUtils.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Text.h"
#include "platform/ui/TextLayout.h"

namespace {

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

// The table is a read-only resource: it is read once for the main bundle's
// resources folder and kept (every comment row and drag step asks for it,
// and asking touches no file).
std::shared_ptr<const EmojiTable> emojiTable() {
  static std::mutex mutex;
  static std::string keptFolder;
  static std::shared_ptr<const EmojiTable> kept;
  const auto bundle = NSBundle::mainBundle();
  const std::lock_guard lock(mutex);
  if (kept && keptFolder == bundle->resourcePath()) return kept;
  const auto path = bundle->pathForResource_ofType("EmojisList", "plist");
  if (!path) {
    LOG_WARN("the emoji table EmojisList is missing");
    return std::make_shared<const EmojiTable>();
  }
  kept = std::make_shared<const EmojiTable>(readEmojiTable(*path));
  keptFolder = bundle->resourcePath();
  return kept;
}

}  // namespace

std::string AppUtils::replaceTextWithEmoji(const std::optional<std::string>& text) {
  return text ? replaceTextWithEmoji(*text) : std::string();
}

std::string AppUtils::replaceTextWithEmoji(const std::string& whole) {
  if (whole.empty()) return std::string();
  const std::string_view shown = Text::prefixWithinUnits(whole, TextLayout::kMostUnits);
  if (shown.size() < whole.size()) return replaceTextWithEmoji(std::string(shown)) + "…";
  const auto kept = emojiTable();
  const EmojiTable& table = *kept;
  if (table.empty()) return whole;

  // Tokens are "[name]" with a name of ASCII letters, digits and "_", found
  // left to right as a regular expression would; a plain scan does it
  // without the regular-expression engine, whose first use in a run costs
  // more than everything else on the first screen.
  const std::string& in = whole;
  const auto isNameByte = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  };
  std::string out;
  out.reserve(in.size());
  std::size_t copied = 0;
  for (std::size_t open = in.find('['); open != std::string::npos; open = in.find('[', open + 1)) {
    std::size_t end = open + 1;
    while (end < in.size() && isNameByte(in[end])) ++end;
    if (end == open + 1 || end >= in.size() || in[end] != ']') continue;
    const auto found = table.find(std::string_view(in).substr(open, end + 1 - open));
    if (found == table.end()) continue;
    out.append(in, copied, open - copied);
    out += found->second;
    copied = end + 1;
    open = end;
  }
  out.append(in, copied, std::string::npos);
  // As before: the text comes back as well-formed UTF-8.
  return Text::fromUTF16(Text::toUTF16(out));
}
