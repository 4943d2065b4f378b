/*
 * Turns raw layout-file values into the typed values setters take, giving an empty optional
 * whenever the value has the wrong shape. Colours, points, sizes, rects and insets share one
 * helper that demands an array of exactly the right number of numbers. Colours also accept a name
 * table or a hex string. Images are the one case where an unfound resource still counts as read.
 */
#include "platform/ui/LayoutValues.h"

#include <cstdlib>

#include "platform/foundation/Log.h"

namespace {

// A non-number element or a different length refuses the whole array: [10, 20] read with n = 3
// gives nothing.
std::optional<std::vector<double>> numbers(const Value& v, std::size_t n) {
  if (!v.is_array() || v.size() != n) return std::nullopt;
  std::vector<double> out;
  for (const auto& e : v) {
    if (!e.is_number()) return std::nullopt;
    out.push_back(e.get<double>());
  }
  return out;
}

// Only '#' plus 6 or 8 characters passes, and strtoul must consume all of them, so '#12345G' is
// refused.
std::optional<UIColor> hexColor(const std::string& s) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
  char* end = nullptr;
  const unsigned long bits = std::strtoul(s.c_str() + 1, &end, 16);
  if (!end || *end != '\0') return std::nullopt;
  // Six digits are RRGGBB: '#FF8000' splits into 255, 128, 0.
  if (s.size() == 7)
    return UIColor::rgb255(static_cast<int>((bits >> 16) & 0xff), static_cast<int>((bits >> 8) & 0xff),
                           static_cast<int>(bits & 0xff));
  // Eight digits keep alpha in the low byte, scaled to 0-1: '#FF800080' gives 255, 128, 0 and 128
  // / 255, about 0.502.
  return UIColor::rgb255(static_cast<int>((bits >> 24) & 0xff), static_cast<int>((bits >> 16) & 0xff),
                         static_cast<int>((bits >> 8) & 0xff), static_cast<double>(bits & 0xff) / 255.0);
}

}  // namespace

namespace LayoutValues {

std::optional<bool> boolean(const Value& v) {
  if (!v.is_boolean()) return std::nullopt;
  return v.get<bool>();
}

std::optional<double> number(const Value& v) {
  if (!v.is_number()) return std::nullopt;
  return v.get<double>();
}

// Only numbers stored as integers pass; 2.5 is refused rather than truncated.
std::optional<long> integer(const Value& v) {
  if (!v.is_number_integer()) return std::nullopt;
  return v.get<long>();
}

std::optional<std::string> text(const Value& v) {
  if (!v.is_string()) return std::nullopt;
  return v.get<std::string>();
}

std::optional<UIColor> color(const Value& v) {
  if (v.is_string()) {
    // A name is tried before the hex form; a string that is neither gives nothing.
    static const std::map<std::string, UIColor> named = {
        {"white", UIColor::whiteColor()},         {"black", UIColor::blackColor()},
        {"clear", UIColor::clearColor()},         {"red", UIColor::redColor()},
        {"green", UIColor::greenColor()},         {"blue", UIColor::blueColor()},
        {"gray", UIColor::grayColor()},           {"lightGray", UIColor::lightGrayColor()},
        {"darkGray", UIColor::darkGrayColor()},   {"orange", UIColor::orangeColor()},
    };
    const auto s = v.get<std::string>();
    if (auto it = named.find(s); it != named.end()) return it->second;
    return hexColor(s);
  }
  // The int cast truncates channels, so 127.9 becomes 127; a fourth element goes through unchanged
  // as alpha.
  if (auto c = numbers(v, 3)) return UIColor::rgb255(static_cast<int>((*c)[0]), static_cast<int>((*c)[1]),
                                                     static_cast<int>((*c)[2]));
  if (auto c = numbers(v, 4))
    return UIColor::rgb255(static_cast<int>((*c)[0]), static_cast<int>((*c)[1]), static_cast<int>((*c)[2]), (*c)[3]);
  return std::nullopt;
}

std::optional<UIFont> font(const Value& v) {
  if (v.is_number()) return UIFont::systemFontOfSize(v.get<double>());
  if (!v.is_object()) return std::nullopt;
  const Value* size = findKey(v, "size");
  if (!size || !size->is_number()) return std::nullopt;
  // When a name is present, bold is never read, even if it is not a boolean.
  if (const Value* name = findKey(v, "name")) {
    if (!name->is_string()) return std::nullopt;
    return UIFont::fontWithName_size(name->get<std::string>(), size->get<double>());
  }
  const Value* bold = findKey(v, "bold");
  // A bold key that is not a boolean refuses the font; an absent one means regular weight.
  if (bold && !bold->is_boolean()) return std::nullopt;
  return bold && bold->get<bool>() ? UIFont::boldSystemFontOfSize(size->get<double>())
                                   : UIFont::systemFontOfSize(size->get<double>());
}

std::optional<CGPoint> point(const Value& v) {
  auto n = numbers(v, 2);
  if (!n) return std::nullopt;
  return CGPointMake((*n)[0], (*n)[1]);
}

std::optional<CGSize> size(const Value& v) {
  auto n = numbers(v, 2);
  if (!n) return std::nullopt;
  return CGSizeMake((*n)[0], (*n)[1]);
}

std::optional<CGRect> rect(const Value& v) {
  auto n = numbers(v, 4);
  if (!n) return std::nullopt;
  return CGRectMake((*n)[0], (*n)[1], (*n)[2], (*n)[3]);
}

std::optional<UIEdgeInsets> insets(const Value& v) {
  auto n = numbers(v, 4);
  if (!n) return std::nullopt;
  return UIEdgeInsetsMake((*n)[0], (*n)[1], (*n)[2], (*n)[3]);
}

std::optional<std::shared_ptr<UIImage>> image(const Value& v) {
  // Null reads as an optional holding no image, so a setter can clear its image, whereas a
  // non-string is unreadable.
  if (v.is_null()) return std::shared_ptr<UIImage>{};
  if (!v.is_string()) return std::nullopt;
  auto img = UIImage::imageNamed(v.get<std::string>());
  // After the warning, the null image still comes back as a value, so loading goes on.
  if (!img) LOG_WARN("layout file names the image \"{}\", which is not in the bundle", v.get<std::string>());
  return img;
}

}  // namespace LayoutValues
