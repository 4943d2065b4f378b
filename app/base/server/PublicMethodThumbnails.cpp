/*
 * Finds a local image for a server picture address by building disk-cache keys from the address's
 * part before "!" and each style suffix, tried in a set order. A square thumbnail comes back as
 * cached, a larger style is scaled to the asked size, and a named fallback image answers an empty
 * address or a miss. Also formats counts as 万 and 亿 text and wraps a few small conversions.
 */
#include "app/base/server/PublicMethod.h"

#include <initializer_list>

#include "app/base/util/PureColorImage.h"
#include "app/base/util/SafeStringForKey.h"
#include "app/base/util/ScaleImage.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Value.h"
#include "platform/image/ImageCache.h"
#include "platform/image/ImageManager.h"
#include "platform/image/UIImage.h"

namespace {

// The named image returned for an absent or empty address and whenever no style is cached.
constexpr const char* kFallbackPicture = "180";

struct CachedStyle {
  const char* suffix;
  // A square thumbnail is answered as cached; a larger picture is redrawn.
  bool asCached;
};

// The styles the address builders make come first: the thumbnail, the
// 720-wide display picture, the 720-wide JPEG handed to sharing.
constexpr CachedStyle kBuiltSquare{"!168x168.webp", true};
constexpr CachedStyle kBuiltDisplay{"!w720.webp", false};
constexpr CachedStyle kBuiltShare{"!w720.jpg", false};

std::shared_ptr<UIImage> cachedThumbnail(const std::optional<std::string>& url, CGSize size,
                                         std::initializer_list<CachedStyle> styles) {
  if (!url || url->empty()) return UIImage::imageNamed(kFallbackPicture);
  // Drops any style already on the address: "x.jpg!w720.webp" becomes "x.jpg", and an address
  // without "!" stays whole because find gives npos.
  const std::string base = url->substr(0, url->find('!'));
  const auto cache = ImageManager::sharedManager()->imageCache();
  for (const auto& style : styles) {
    const auto cached = cache->imageFromDiskCacheForKey(base + style.suffix);
    if (!cached) continue;
    // The first style found wins, so the list order is the preference order.
    return style.asCached ? cached : ScaleImage::scaleImage_toSize(cached, size);
  }
  return UIImage::imageNamed(kFallbackPicture);
}

}  // namespace

std::shared_ptr<UIImage> PublicMethod::getThumbNailImageFromBufferURL_withSize(const std::optional<std::string>& url,
                                                                               CGSize size) {
  // The older style names stay after the ones the builders make.
  return cachedThumbnail(url, size,
                         {kBuiltSquare, {"!p168", true}, kBuiltDisplay, kBuiltShare, {"!p350", false}, {"!P1080", false}});
}

std::shared_ptr<UIImage> PublicMethod::getThumbNailImageFromBufferShareURL_withSize(
    const std::optional<std::string>& url, CGSize size) {
  return cachedThumbnail(url, size, {kBuiltSquare, kBuiltDisplay, kBuiltShare, {"!w1080.webp", false}});
}

std::shared_ptr<UIImage> PublicMethod::getThumbNailImageFromBufferURL(const std::optional<std::string>& url) {
  // The 90×90 size matters only when a larger style is the one found and gets scaled.
  return getThumbNailImageFromBufferShareURL_withSize(url, CGSizeMake(90, 90));
}

std::string PublicMethod::getSuffixStringNum(const std::optional<std::string>& count) {
  // Nothing, or the text the platform prints for nothing, is no count.
  if (!count || *count == SafeStringForKey::kNilDescription) return "0";
  const std::string& text = *count;
  const unsigned long length = Text::length(text);
  const auto first = [&text](unsigned long n) { return Text::substringToIndex(text, n); };
  const auto digit = [&text](unsigned long index) { return Text::substringWithRange(text, NSMakeRange(index, 1)); };
  if (length < 5) return text;
  // Five digits keep one truncated decimal: "12345" gives "1.2万".
  if (length == 5) return digit(0) + "." + digit(1) + "万";
  // Six to eight digits keep the part above ten thousand: "123456" gives "12万" and "12345678"
  // gives "1234万".
  if (length <= 8) return first(length - 4) + "万";
  // "123456789" gives "1.2亿"; from ten digits on, the part above 10⁸ stays, so "1234567890" gives
  // "12亿".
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
