#pragma once
// How the user lists of the people screens load a cover or strip picture:
// the view starts transparent, and when the load ends (either way) it fades
// in; no network and a time-out each get their toast.

#include <memory>
#include <optional>
#include <string>

class UIImage;
class UIImageView;

namespace CoverPictureLoading {

inline constexpr double kFadeSeconds = 0.7;
inline constexpr const char* kNoConnectionToast = "网络无连接";
inline constexpr const char* kTimedOutToast = "网络连接超时";

// A missing address shows the placeholder (or nothing) at once, faded in.
void load(const std::shared_ptr<UIImageView>& view, const std::optional<std::string>& address,
          const std::shared_ptr<UIImage>& placeholder = nullptr);

}  // namespace CoverPictureLoading
