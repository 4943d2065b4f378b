#include "platform/ui/NSStringDrawing.h"

#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>

#include "platform/foundation/Text.h"
#include "platform/ui/TextLayout.h"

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

std::optional<std::string> cacheKey(std::string_view text, bool cut, CGSize size, unsigned options,
                                    const NSAttributes& attributes) {
  // The text's length first: a text may hold any byte, so nothing after it
  // can be taken for part of it.
  std::string key;
  appendBytes(key, text.size());
  key += text;
  key.push_back(cut ? 'c' : 'w');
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

// Measures the start of a text a layout takes (no more is read of a longer one).
CGRect measure(std::string_view text, bool cut, CGSize size, unsigned options, const NSAttributes& attributes) {
  TextLayout::Constraints constraints = TextLayout::drawingConstraints(size, options);
  constraints.textGoesOn = cut;
  return {CGPointZero, TextLayout(NSAttributedString(std::string(text), attributes), constraints).usedSize()};
}

}  // namespace

CGRect boundingRectWithSize_options_attributes_context(const std::string& text, CGSize size, unsigned options,
                                                      const NSAttributes& attributes) {
  const std::string_view shown = Text::prefixWithinUnits(text, TextLayout::kMostUnits);
  const bool cut = shown.size() < text.size();
  const auto key = cacheKey(shown, cut, size, options, attributes);
  if (!key) return measure(shown, cut, size, options, attributes);
  thread_local std::unordered_map<std::string, CGRect> kept;
  if (const auto found = kept.find(*key); found != kept.end()) return found->second;
  const CGRect rect = measure(shown, cut, size, options, attributes);
  if (kept.size() >= kMostKeptSizes) kept.clear();
  kept.emplace(*key, rect);
  return rect;
}

CGSize sizeWithAttributes(const std::string& text, const NSAttributes& attributes) {
  return boundingRectWithSize_options_attributes_context(text, CGSizeZero, 0, attributes).size;
}

}  // namespace NSStringDrawing
