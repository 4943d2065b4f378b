#pragma once
// Measures and colours the emoji keyboard and its cells share.

#include "platform/foundation/UIColor.h"
#include "platform/foundation/Geometry.h"

namespace EmojiKeyboardStyle {

inline constexpr CGFloat kHeight = 216;
inline constexpr CGFloat kGridHeight = 150;
inline constexpr CGFloat kDotsHeight = 30;
inline constexpr CGFloat kCaptionHeight = 36;
inline constexpr CGFloat kItemSide = 35;
inline constexpr int kColumns = 7;
inline constexpr int kEmojiPerPage = 20;
// Twenty emoji and the delete key.
inline constexpr int kItemsPerPage = kEmojiPerPage + 1;

inline UIColor background() { return UIColor::rgb255(245, 245, 245); }
inline UIColor highlightColor() { return UIColor::rgb255(210, 210, 210); }

}  // namespace EmojiKeyboardStyle
