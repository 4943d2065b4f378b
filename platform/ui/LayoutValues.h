#pragma once
// Reading property values written in layout files:
//   numbers and booleans as JSON has them; texts as strings;
//   colours as [r, g, b] (0-255), [r, g, b, alpha 0-1], "#RRGGBB", "#RRGGBBAA"
//     or a name ("white", "black", "clear", "red", "green", "blue", "gray",
//     "lightGray", "darkGray", "orange");
//   fonts as a point size (system font), {"size": 15, "bold": true} or
//     {"name": "Helvetica-Bold", "size": 15};
//   points, sizes, rects and insets as [x, y], [w, h], [x, y, w, h], [t, l, b, r];
//   images by resource name;
//   option names from a table (enumerations).
// Each answers nothing when the value cannot be read.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/UIColor.h"
#include "platform/foundation/Value.h"
#include "platform/image/UIImage.h"
#include "platform/ui/UIFont.h"

namespace LayoutValues {

std::optional<bool> boolean(const Value& v);
std::optional<double> number(const Value& v);
std::optional<long> integer(const Value& v);
std::optional<std::string> text(const Value& v);
std::optional<UIColor> color(const Value& v);
std::optional<UIFont> font(const Value& v);
std::optional<CGPoint> point(const Value& v);
std::optional<CGSize> size(const Value& v);
std::optional<CGRect> rect(const Value& v);
std::optional<UIEdgeInsets> insets(const Value& v);
// A missing image is not an error (the platform only warns): a null image.
std::optional<std::shared_ptr<UIImage>> image(const Value& v);

template <typename E>
std::optional<E> option(const Value& v, const std::map<std::string, E>& names) {
  if (!v.is_string()) return std::nullopt;
  auto it = names.find(v.get<std::string>());
  if (it == names.end()) return std::nullopt;
  return it->second;
}

// The value as a type a setter takes (the types above).
template <typename T>
std::optional<T> read(const Value& v);

template <> inline std::optional<bool> read<bool>(const Value& v) { return boolean(v); }
template <> inline std::optional<double> read<double>(const Value& v) { return number(v); }
template <> inline std::optional<long> read<long>(const Value& v) { return integer(v); }
template <> inline std::optional<std::string> read<std::string>(const Value& v) { return text(v); }
template <> inline std::optional<UIColor> read<UIColor>(const Value& v) { return color(v); }
template <> inline std::optional<std::optional<UIColor>> read<std::optional<UIColor>>(const Value& v) {
  if (v.is_null()) return std::optional<UIColor>{};
  auto c = color(v);
  if (!c) return std::nullopt;
  return std::optional<UIColor>{*c};
}
template <> inline std::optional<UIFont> read<UIFont>(const Value& v) { return font(v); }
template <> inline std::optional<CGPoint> read<CGPoint>(const Value& v) { return point(v); }
template <> inline std::optional<CGSize> read<CGSize>(const Value& v) { return size(v); }
template <> inline std::optional<CGRect> read<CGRect>(const Value& v) { return rect(v); }
template <> inline std::optional<UIEdgeInsets> read<UIEdgeInsets>(const Value& v) { return insets(v); }
template <> inline std::optional<std::shared_ptr<UIImage>> read<std::shared_ptr<UIImage>>(const Value& v) {
  return image(v);
}

}  // namespace LayoutValues
