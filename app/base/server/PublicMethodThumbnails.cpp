#include "app/base/server/PublicMethod.h"

#include <array>

#include "app/base/util/PureColorImage.h"
#include "app/base/util/ScaleImage.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Value.h"
#include "platform/image/ImageCache.h"
#include "platform/image/ImageManager.h"
#include "platform/image/UIImage.h"

namespace {

constexpr const char* kFallbackPicture = "180";

// The first suffix answers the cached picture as it is, the others redrawn at `size`.
std::shared_ptr<UIImage> cachedThumbnail(const std::optional<std::string>& url, CGSize size,
                                         const std::array<const char*, 3>& suffixes) {
  if (!url || url->empty()) return UIImage::imageNamed(kFallbackPicture);
  const std::string base = url->substr(0, url->find('!'));
  const auto cache = ImageManager::sharedManager()->imageCache();
  for (std::size_t i = 0; i < suffixes.size(); ++i) {
    const auto cached = cache->imageFromDiskCacheForKey(base + suffixes[i]);
    if (!cached) continue;
    return i == 0 ? cached : ScaleImage::scaleImage_toSize(cached, size);
  }
  return UIImage::imageNamed(kFallbackPicture);
}

}  // namespace

std::shared_ptr<UIImage> PublicMethod::getThumbNailImageFromBufferURL_withSize(const std::optional<std::string>& url,
                                                                               CGSize size) {
  return cachedThumbnail(url, size, {"!p168", "!p350", "!P1080"});
}

std::shared_ptr<UIImage> PublicMethod::getThumbNailImageFromBufferShareURL_withSize(
    const std::optional<std::string>& url, CGSize size) {
  return cachedThumbnail(url, size, {"!168x168.webp", "!w720.webp", "!w1080.webp"});
}

std::shared_ptr<UIImage> PublicMethod::getThumbNailImageFromBufferURL(const std::optional<std::string>& url) {
  return getThumbNailImageFromBufferShareURL_withSize(url, CGSizeMake(90, 90));
}

std::string PublicMethod::getSuffixStringNum(const std::optional<std::string>& count) {
  if (!count) return "0";
  const std::string& text = *count;
  const unsigned long length = Text::length(text);
  const auto first = [&text](unsigned long n) { return Text::substringToIndex(text, n); };
  const auto digit = [&text](unsigned long index) { return Text::substringWithRange(text, NSMakeRange(index, 1)); };
  if (length < 5) return text;
  if (length == 5) return digit(0) + "." + digit(1) + "万";
  if (length <= 8) return first(length - 4) + "万";
  if (length == 9) return digit(0) + "." + digit(1) + "亿";
  return first(length - 8) + "亿";
}

NSTimeInterval PublicMethod::dateFromTimeStamp(std::string_view timeStamp) {
  return doubleValue(Value(std::string(timeStamp)));
}

int PublicMethod::ALAssetOrientationToUIImageOrientation(int orientation) { return orientation; }

int PublicMethod::UIImageOrientationToALAssetOrientation(int orientation) { return orientation; }

std::shared_ptr<UIImage> PublicMethod::getImageWithPureColor_size(const UIColor& color, CGSize size) {
  return PureColorImage::getImageWithPureColor_size(color, size);
}
