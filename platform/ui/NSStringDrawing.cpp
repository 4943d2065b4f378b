#include "platform/ui/NSStringDrawing.h"

#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>

namespace NSStringDrawing {

namespace {

// Screens measure the same texts again and again (every row height of a
// list, each time the list reloads), so sizes are kept by text, font,
// paragraph style, limits and options. Only texts whose attributes are all
// values (font, colour, paragraph style) are kept: an attachment's size can
// change under the same text.
constexpr std::size_t kMostKeptSizes = 4096;

// Numbers go into the key as their bytes: "%f" text of an unbounded height
// (the largest double) is over three hundred digits long.
template <typename Number>
void appendBytes(std::string& key, Number number) {
  char bytes[sizeof number];
  std::memcpy(bytes, &number, sizeof number);
  key.append(bytes, sizeof bytes);
}

std::optional<std::string> cacheKey(const std::string& text, CGSize size, unsigned options,
                                    const NSAttributes& attributes) {
  // The text's length first: a text may hold any byte, so nothing after it
  // can be taken for part of it.
  std::string key;
  appendBytes(key, text.size());
  key += text;
  appendBytes(key, size.width);
  appendBytes(key, size.height);
  appendBytes(key, options);
  for (const auto& [name, value] : attributes) {
    appendBytes(key, name.size());
    key += name;
    if (const auto* font = std::get_if<UIFont>(&value)) {
      appendBytes(key, font->fontName().size());
      key += font->fontName();
      appendBytes(key, font->pointSize());
      key.push_back(font->isBold() ? 'b' : 'r');
    } else if (const auto* style = std::get_if<NSParagraphStyle>(&value)) {
      appendBytes(key, static_cast<int>(style->alignment));
      appendBytes(key, static_cast<int>(style->lineBreakMode));
      appendBytes(key, style->lineSpacing);
      appendBytes(key, style->paragraphSpacing);
    } else if (std::holds_alternative<UIColor>(value)) {
      // Colour does not change a size.
    } else {
      return std::nullopt;
    }
  }
  return key;
}

}  // namespace

CGRect boundingRectWithSize_options_attributes_context(const std::string& text, CGSize size, unsigned options,
                                                      const NSAttributes& attributes) {
  const auto key = cacheKey(text, size, options, attributes);
  if (!key) return NSAttributedString(text, attributes).boundingRectWithSize_options_context(size, options);
  thread_local std::unordered_map<std::string, CGRect> kept;
  if (const auto found = kept.find(*key); found != kept.end()) return found->second;
  const CGRect rect = NSAttributedString(text, attributes).boundingRectWithSize_options_context(size, options);
  if (kept.size() >= kMostKeptSizes) kept.clear();
  kept.emplace(*key, rect);
  return rect;
}

CGSize sizeWithAttributes(const std::string& text, const NSAttributes& attributes) {
  return boundingRectWithSize_options_attributes_context(text, CGSizeZero, 0, attributes).size;
}

}  // namespace NSStringDrawing
