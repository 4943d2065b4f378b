#pragma once
// The standard set-up of a multi-line text label in the shared cells.

class UILabel;

namespace SetCustomSetting {
// Frame (8, 0, key window's width - 16, largest float), system font 14,
// unlimited lines, the tail truncated.
void customSet(UILabel& label);
}  // namespace SetCustomSetting
