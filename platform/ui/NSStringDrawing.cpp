#include "platform/ui/NSStringDrawing.h"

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

std::optional<std::string> cacheKey(const std::string& text, CGSize size, unsigned options,
                                    const NSAttributes& attributes) {
  std::string key = text;
  key.push_back('\0');
  key += std::to_string(size.width) + ',' + std::to_string(size.height) + ',' + std::to_string(options);
  for (const auto& [name, value] : attributes) {
    key.push_back('\0');
    key += name;
    key.push_back('=');
    if (const auto* font = std::get_if<UIFont>(&value)) {
      key += font->fontName() + ',' + std::to_string(font->pointSize()) + (font->isBold() ? ",b" : "");
    } else if (const auto* style = std::get_if<NSParagraphStyle>(&value)) {
      key += std::to_string(static_cast<int>(style->alignment)) + ',' +
             std::to_string(static_cast<int>(style->lineBreakMode)) + ',' + std::to_string(style->lineSpacing) + ',' +
             std::to_string(style->paragraphSpacing);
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
