#pragma once
// Text attributes that bars and segmented controls take for their titles.

#include <optional>

#include "platform/foundation/UIColor.h"
#include "platform/ui/UIFont.h"

struct TextAttributes {
  std::optional<UIFont> font;
  std::optional<UIColor> foregroundColor;
  bool operator==(const TextAttributes&) const = default;
};
