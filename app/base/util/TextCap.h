#pragma once
// The one way the app caps typed text and deletes backwards. Lengths stay in
// UTF-16 units, as the platform counts them, but a cut or a deletion always
// falls between user-perceived characters (grapheme clusters, found by ICU
// through Text): never inside a surrogate pair, an emoji with its variation
// selector or skin tone, a ZWJ sequence or a letter with its accents.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace TextCap {

// The longest start of `text` of at most `cap` UTF-16 units that ends between
// two composed characters; the text itself when it fits.
std::string capped(std::string_view text, std::size_t cap);

struct Deletion {
  std::string text;
  // The cursor after the deletion, in UTF-16 units.
  unsigned long cursor = 0;
};

// Deletes the composed character just before `cursor` (UTF-16 units, clipped
// to the text); nothing when there is none.
std::optional<Deletion> deleteBackward(std::string_view text, unsigned long cursor);

}  // namespace TextCap
