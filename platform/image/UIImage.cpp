/*
 * Builds images from resource names, files, bytes, grids or raw pixels, and every path ends in
 * imageWithCGImage_scale_orientation, which wraps a grid, scale and orientation in an Impl. Bytes
 * are sniffed and passed to the JPEG, PNG or WebP codec under the settings' pixel limit.
 * imageNamed adds two layers: a byte-bounded cache of decoded images keyed by file identity, and a
 * mutex-guarded map from lookup (resources folder, name, screen scale) to that cache key. Derived
 * images such as resizable ones copy the Impl rather than changing it.
 */
#include "platform/image/UIImage.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>
#include <system_error>
#include <unordered_map>

#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/Settings.h"
#include "platform/image/CGContext.h"
#include "platform/image/ImageError.h"
#include "platform/image/ImageFormat.h"
#include "platform/image/ImageMemoryCache.h"
#include "platform/image/JPEGCodec.h"
#include "platform/image/PNGCodec.h"
#include "platform/image/ResourceImages.h"
#include "platform/image/UIGraphics.h"
#include "platform/image/WebPCodec.h"

struct UIImage::Impl {
  CGImageRef grid;
  CGFloat scale = 1;
  // Stored as given; imageOrientation() normalises it on every read.
  int orientation = UIImageOrientationUp;
  std::string name;
  UIEdgeInsets capInsets;
  bool resizable = false;
};

namespace {

// Named images once decoded (see imageNamed).
constexpr long long kNamedImageBytes = 32LL * 1024 * 1024;

// A function-local static, built on first use with thread-safe initialisation.
ImageMemoryCache& namedImages() {
  static ImageMemoryCache cache(kNamedImageBytes);
  return cache;
}

// The kept picture (its key in namedImages) each name led to, by resources
// folder, name and screen scale.
std::mutex& resolvedMutex() {
  static std::mutex mutex;
  return mutex;
}

std::unordered_map<std::string, std::string>& resolvedNames() {
  static std::unordered_map<std::string, std::string> names;
  return names;
}

std::shared_ptr<UIImage> make(UIImage::Impl impl) {
  return std::make_shared<UIImage>(std::make_shared<UIImage::Impl>(std::move(impl)));
}

CGImageRef decodeGrid(const Bytes& data, NSError* error) {
  const long long limit = Settings::shared().maxImagePixels;
  switch (ImageFormats::sniff(data.data(), data.size())) {
    case ImageFormat::JPEG: return JPEGCodec::decode(data.data(), data.size(), limit, error);
    case ImageFormat::PNG: return PNGCodec::decode(data.data(), data.size(), limit, error);
    case ImageFormat::WebP: return WebPCodec::decode(data.data(), data.size(), limit, error);
    case ImageFormat::Unknown: break;
  }
  // An empty input and unrecognised bytes get different messages under the same error code.
  setImageError(error, ImageErrorNotAPicture,
                data.empty() ? "no bytes to decode" : "the bytes are not a JPEG, PNG or WebP picture");
  return nullptr;
}

// True for orientations 2, 3, 6 and 7, whose drawn picture is turned a quarter turn.
bool swapsSides(int orientation) {
  return orientation == UIImageOrientationLeft || orientation == UIImageOrientationRight ||
         orientation == UIImageOrientationLeftMirrored || orientation == UIImageOrientationRightMirrored;
}

}  // namespace

// For example, 5 stays 5, while 9 or -1 read as 0 (up).
int UIImageOrientationNormalized(int orientation) {
  return orientation >= UIImageOrientationUp && orientation <= UIImageOrientationRightMirrored
             ? orientation
             : UIImageOrientationUp;
}

UIImage::UIImage(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}
UIImage::~UIImage() = default;

std::shared_ptr<UIImage> UIImage::imageNamed(const std::string& name) {
  // Named images are read-only resources that screens ask for again and
  // again (each cell, each drag step): each is decoded once and kept while
  // the memory bound allows, by the file's path, size and time. Which kept
  // picture a name stands for is remembered by resources folder, name and
  // screen scale, so a name asked for again touches no file at all; the
  // file is looked at again only when its picture was let go.
  const CGFloat screenScale = UIGraphicsMainScreenScale();
  // The scale is stored as hundredths: 2.0 becomes "200", so a different resources folder or
  // screen scale gives a separate lookup.
  const std::string lookup =
      ResourceImages::bundle()->resourcePath() + '\n' + name + '\n' + std::to_string(std::lround(screenScale * 100));
  {
    std::string keptKey;
    {
      const std::lock_guard lock(resolvedMutex());
      if (const auto known = resolvedNames().find(lookup); known != resolvedNames().end()) keptKey = known->second;
    }
    // An empty key means this lookup was never resolved. A known key whose picture has been
    // evicted falls through to a fresh search.
    if (!keptKey.empty()) {
      if (auto kept = namedImages().image(keptKey)) return kept;
    }
  }
  const auto found = ResourceImages::find(name, screenScale);
  if (!found) return nullptr;
  // Without a stamp the key stays empty, so the image is decoded but neither cached nor
  // remembered.
  const auto stamp = NSFileManager::defaultManager()->stampOfFileAtPath(found->path);
  // The key includes size, modification time and the pixel limit, so a changed file or a new limit
  // never reuses an old decode.
  const std::string key = !stamp ? std::string()
                                 : name + '\n' + found->path + '\n' + std::to_string(std::lround(found->scale)) +
                                       '\n' + std::to_string(stamp->size) + '\n' + std::to_string(stamp->modified) +
                                       '\n' + std::to_string(Settings::shared().maxImagePixels);
  if (!key.empty()) {
    {
      const std::lock_guard lock(resolvedMutex());
      // Recorded before the cache check so the next request skips the file search. The cache may
      // already hold this key from another lookup, for example screens 1 and 3 both resolving to
      // "logo" when no "@3x" file exists.
      resolvedNames()[lookup] = key;
    }
    if (auto kept = namedImages().image(key)) return kept;
  }
  auto image = imageWithContentsOfFile(found->path);
  if (!image) return nullptr;
  // Scale and name are set on the fresh Impl before it is cached, so no other holder ever sees it
  // change.
  image->impl_->scale = found->scale;
  image->impl_->name = name;
  if (!key.empty()) namedImages().setImage(key, image);
  return image;
}

// An unreadable file gives nullptr without any error report.
std::shared_ptr<UIImage> UIImage::imageWithContentsOfFile(const std::string& path) {
  const auto data = NSFileManager::defaultManager()->contentsAtPath(path);
  return data ? imageWithData(*data) : nullptr;
}

std::shared_ptr<UIImage> UIImage::imageWithData(const Bytes& data, NSError* error) {
  return imageWithData_scale(data, 1, error);
}

std::shared_ptr<UIImage> UIImage::imageWithData_scale(const Bytes& data, CGFloat scale, NSError* error) {
  CGImageRef grid = decodeGrid(data, error);
  if (!grid) return nullptr;
  return imageWithCGImage_scale_orientation(grid, scale, UIImageOrientationUp);
}

std::shared_ptr<UIImage> UIImage::imageWithCGImage(const CGImageRef& image) {
  return imageWithCGImage_scale_orientation(image, 1, UIImageOrientationUp);
}

std::shared_ptr<UIImage> UIImage::imageWithCGImage_scale_orientation(const CGImageRef& image, CGFloat scale,
                                                                     int orientation) {
  if (!image) return nullptr;
  Impl impl;
  impl.grid = image;
  // A scale of 0, a negative scale, NaN or infinity is stored as 1.
  impl.scale = scale > 0 && std::isfinite(scale) ? scale : 1;
  impl.orientation = orientation;
  return make(std::move(impl));
}

std::shared_ptr<UIImage> UIImage::imageWithPixels(std::size_t width, std::size_t height, CGPixelFormat format,
                                                  Bytes pixels, CGFloat scale, int orientation) {
  // Any format other than premultiplied RGBA is counted at 3 bytes per pixel.
  const std::size_t bpp = format == CGPixelFormat::RGBA8Premultiplied ? 4 : 3;
  // For example, a 2×3 RGB grid needs exactly 18 bytes; 17 or 19 gives nullptr.
  if (width == 0 || height == 0 || pixels.size() != width * height * bpp) return nullptr;
  return imageWithCGImage_scale_orientation(::CGImage::createWithPixels(width, height, format, std::move(pixels)),
                                            scale, orientation);
}

std::shared_ptr<UIImage> UIImage::init() { return make(Impl{}); }

CGSize UIImage::size() const {
  if (!impl_->grid) return CGSizeZero;
  // For example, 200×100 pixels at scale 2 give 100×50 points, and orientation Left reports
  // 50×100.
  const CGFloat w = static_cast<CGFloat>(impl_->grid->width()) / impl_->scale;
  const CGFloat h = static_cast<CGFloat>(impl_->grid->height()) / impl_->scale;
  return swapsSides(imageOrientation()) ? CGSizeMake(h, w) : CGSizeMake(w, h);
}

CGFloat UIImage::scale() const { return impl_->scale; }
int UIImage::imageOrientation() const { return UIImageOrientationNormalized(impl_->orientation); }
const std::string& UIImage::name() const { return impl_->name; }
CGImageRef UIImage::CGImage() const { return impl_->grid; }

std::shared_ptr<UIImage> UIImage::resizableImageWithCapInsets(UIEdgeInsets insets) const {
  Impl copy = *impl_;
  copy.capInsets = insets;
  copy.resizable = true;
  return make(std::move(copy));
}

std::shared_ptr<UIImage> UIImage::stretchableImageWithLeftCapWidth_topCapHeight(long leftCapWidth,
                                                                                 long topCapHeight) const {
  // The platform's old form: the right and bottom caps are what is left after
  // one stretchable point.
  const CGSize s = size();
  // UIEdgeInsetsMake takes top, left, bottom, right. For a 20×10 image with left 5 and top 4,
  // right is 20-5-1=14 and bottom is 10-4-1=5. A cap of 0 gives 0 on the opposite side.
  const auto rest = [](CGFloat side, long cap) { return cap > 0 ? std::max(0.0, side - cap - 1) : 0.0; };
  return resizableImageWithCapInsets(UIEdgeInsetsMake(static_cast<CGFloat>(topCapHeight),
                                                      static_cast<CGFloat>(leftCapWidth),
                                                      rest(s.height, topCapHeight), rest(s.width, leftCapWidth)));
}

UIEdgeInsets UIImage::capInsets() const { return impl_->capInsets; }
bool UIImage::isResizable() const { return impl_->resizable; }

void UIImage::drawInRect(CGRect rect) const {
  // With no current context, nothing is drawn.
  if (const CGContextRef context = UIGraphicsGetCurrentContext()) context->drawImageUpright(rect, *this);
}

void UIImage::drawAtPoint(CGPoint point) const {
  // Draws at the natural size in points, after the orientation swap.
  const CGSize s = size();
  drawInRect(CGRectMake(point.x, point.y, s.width, s.height));
}
