#pragma once
// An image: pixels (RGBA8, premultiplied, or RGB8), a size in points, a scale
// and an orientation 0-7 in the photo library's numbering (0 up, 1 down,
// 2 left, 3 right, 4-7 their mirrored forms; any other value reads as up).
// The pixels are a CGImage, stored as decoded (before the orientation is
// applied); drawing applies the orientation.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Value.h"
#include "platform/image/CGImage.h"

enum UIImageOrientation : int {
  UIImageOrientationUp = 0,
  UIImageOrientationDown = 1,
  UIImageOrientationLeft = 2,
  UIImageOrientationRight = 3,
  UIImageOrientationUpMirrored = 4,
  UIImageOrientationDownMirrored = 5,
  UIImageOrientationLeftMirrored = 6,
  UIImageOrientationRightMirrored = 7,
};

class UIImage {
 public:
  // A resource image from resources/ ("logo", "logo.png", "weixin@2x"); nullptr
  // when absent. Without a suffix the name tries "@2x" (scale 2) first, then the
  // plain file, each as .png, then .jpg and .jpeg; an "@2x" file gets scale 2.
  static std::shared_ptr<UIImage> imageNamed(const std::string& name);
  // A picture file (JPEG, PNG or WebP, told apart by its first bytes); nullptr
  // when unreadable or not a picture.
  static std::shared_ptr<UIImage> imageWithContentsOfFile(const std::string& path);
  // Decodes JPEG, PNG or WebP bytes (by signature). nullptr with `error` set
  // when the bytes are not a picture, are damaged, or declare more than
  // Settings::maxImagePixels pixels.
  static std::shared_ptr<UIImage> imageWithData(const Bytes& data, NSError* error = nullptr);
  static std::shared_ptr<UIImage> imageWithData_scale(const Bytes& data, CGFloat scale, NSError* error = nullptr);
  static std::shared_ptr<UIImage> imageWithCGImage(const CGImageRef& image);
  // A scale of 0 or less reads as 1.
  static std::shared_ptr<UIImage> imageWithCGImage_scale_orientation(const CGImageRef& image, CGFloat scale,
                                                                     int orientation);
  // A tightly packed grid (4 bytes per pixel premultiplied, or 3); nullptr when
  // the byte count does not match.
  static std::shared_ptr<UIImage> imageWithPixels(std::size_t width, std::size_t height, CGPixelFormat format,
                                                  Bytes pixels, CGFloat scale = 1, int orientation = 0);
  // An image without pixels (size zero), as the platform's plain init makes.
  static std::shared_ptr<UIImage> init();

  // Size in points (pixel size divided by scale; width and height swapped for
  // the left and right orientations).
  CGSize size() const;
  CGFloat scale() const;
  int imageOrientation() const;
  // The resource name when made by imageNamed, else empty (the screen dump shows it).
  const std::string& name() const;
  // The stored pixel grid; nullptr for an image without pixels.
  CGImageRef CGImage() const;

  // The same pixels, stretchable with caps (recorded; drawing ignores them).
  std::shared_ptr<UIImage> resizableImageWithCapInsets(UIEdgeInsets insets) const;
  std::shared_ptr<UIImage> stretchableImageWithLeftCapWidth_topCapHeight(long leftCapWidth,
                                                                         long topCapHeight) const;
  UIEdgeInsets capInsets() const;
  bool isResizable() const;

  // Draws upright (orientation applied) into the current graphics context,
  // stretched to `rect`, nearest-pixel sampling. No context: nothing happens.
  void drawInRect(CGRect rect) const;
  void drawAtPoint(CGPoint point) const;

  struct Impl;
  explicit UIImage(std::shared_ptr<Impl> impl);
  ~UIImage();
  Impl& impl() const { return *impl_; }

 private:
  std::shared_ptr<Impl> impl_;
};

// The orientation as an image reads it: 0-7 as given, anything else up.
int UIImageOrientationNormalized(int orientation);
