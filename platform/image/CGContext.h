#pragma once
// A graphics context: records every drawing operation (GraphicsOp) and, when
// it is a bitmap context, paints into premultiplied RGBA pixels.
//
// User space has its origin at the top left, y downwards, in points; a bitmap
// context maps it to pixels by its scale. Painting samples the nearest pixel
// (no smoothing) and blends source-over. Only rect fills and images paint
// pixels; paths and strokes are recorded, not rasterised.
//
// drawImage draws a grid as the platform's low-level call does: the grid's
// first row lands at the rect's bottom edge (flipped), so callers flip the
// context first, as the platform's code does. UIImage::drawInRect draws upright.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/foundation/UIColor.h"
#include "platform/image/CGImage.h"
#include "platform/image/GraphicsOp.h"

class UIImage;

class CGContext {
 public:
  // A bitmap of ceil(size x scale) pixels, transparent, or black when opaque.
  // A size of zero pixels, or one over Settings::maxImagePixels, gives a
  // context that records but holds no pixels (its image is nullptr).
  static std::shared_ptr<CGContext> bitmap(CGSize size, CGFloat scale, bool opaque);
  // A context for a view's drawRect: records only.
  static std::shared_ptr<CGContext> recording(CGRect bounds);

  bool hasPixels() const { return !pixels_.empty(); }
  std::size_t pixelWidth() const { return pixelWidth_; }
  std::size_t pixelHeight() const { return pixelHeight_; }
  CGFloat scale() const { return scale_; }
  bool isOpaque() const { return opaque_; }
  // Points: the bitmap's size, or the recording's bounds.
  CGRect bounds() const { return bounds_; }

  void saveGState();
  // Without a matching save, nothing happens.
  void restoreGState();
  void translateCTM(CGFloat tx, CGFloat ty);
  void scaleCTM(CGFloat sx, CGFloat sy);
  void rotateCTM(CGFloat angle);
  void concatCTM(const CGAffineTransform& transform);
  CGAffineTransform getCTM() const { return state_.ctm; }
  const GraphicsState& state() const { return state_; }

  void setLineCap(CGLineCap cap) { state_.lineCap = cap; }
  void setLineWidth(CGFloat width) { state_.lineWidth = width; }
  void setLineDash(CGFloat phase, std::vector<CGFloat> lengths);
  void setStrokeColor(const UIColor& color) { state_.strokeColor = color; }
  void setFillColor(const UIColor& color) { state_.fillColor = color; }

  void beginPath() { path_.clear(); }
  void moveToPoint(CGFloat x, CGFloat y);
  void addLineToPoint(CGFloat x, CGFloat y);
  void addRect(CGRect rect);
  void closePath();
  // Record the current path and clear it (an empty path records nothing).
  void strokePath();
  void fillPath();
  void fillRect(CGRect rect);
  void drawImage(CGRect rect, const CGImageRef& image);
  // Upright: the image's orientation applied, stretched to rect.
  void drawImageUpright(CGRect rect, const UIImage& image);

  const std::vector<GraphicsOp>& operations() const { return operations_; }
  // The pixels as an image at the context's scale (RGB when opaque); nullptr
  // without pixels.
  std::shared_ptr<UIImage> makeImage() const;

 private:
  struct Private {};

 public:
  explicit CGContext(Private) {}

 private:
  template <typename Source>
  void paint(CGRect rect, const Source& source);
  void blend(std::size_t x, std::size_t y, RGBA8 color);
  void recordPath(GraphicsOp::Kind kind);

  std::vector<std::uint8_t> pixels_;
  std::size_t pixelWidth_ = 0;
  std::size_t pixelHeight_ = 0;
  CGFloat scale_ = 1;
  bool opaque_ = false;
  CGRect bounds_;
  GraphicsState state_;
  std::vector<GraphicsState> saved_;
  std::vector<GraphicsSubpath> path_;
  std::vector<GraphicsOp> operations_;
};

using CGContextRef = std::shared_ptr<CGContext>;

// The platform's spellings of the calls above; a null context does nothing.
inline void CGContextSaveGState(const CGContextRef& c) { if (c) c->saveGState(); }
inline void CGContextRestoreGState(const CGContextRef& c) { if (c) c->restoreGState(); }
inline void CGContextTranslateCTM(const CGContextRef& c, CGFloat tx, CGFloat ty) { if (c) c->translateCTM(tx, ty); }
inline void CGContextScaleCTM(const CGContextRef& c, CGFloat sx, CGFloat sy) { if (c) c->scaleCTM(sx, sy); }
inline void CGContextRotateCTM(const CGContextRef& c, CGFloat angle) { if (c) c->rotateCTM(angle); }
inline void CGContextConcatCTM(const CGContextRef& c, const CGAffineTransform& t) { if (c) c->concatCTM(t); }
inline void CGContextSetLineCap(const CGContextRef& c, CGLineCap cap) { if (c) c->setLineCap(cap); }
inline void CGContextSetLineWidth(const CGContextRef& c, CGFloat width) { if (c) c->setLineWidth(width); }
inline void CGContextSetLineDash(const CGContextRef& c, CGFloat phase, const CGFloat* lengths, std::size_t count) {
  if (c) c->setLineDash(phase, lengths ? std::vector<CGFloat>(lengths, lengths + count) : std::vector<CGFloat>{});
}
inline void CGContextSetStrokeColorWithColor(const CGContextRef& c, const UIColor& color) {
  if (c) c->setStrokeColor(color);
}
inline void CGContextSetFillColorWithColor(const CGContextRef& c, const UIColor& color) {
  if (c) c->setFillColor(color);
}
inline void CGContextBeginPath(const CGContextRef& c) { if (c) c->beginPath(); }
inline void CGContextMoveToPoint(const CGContextRef& c, CGFloat x, CGFloat y) { if (c) c->moveToPoint(x, y); }
inline void CGContextAddLineToPoint(const CGContextRef& c, CGFloat x, CGFloat y) { if (c) c->addLineToPoint(x, y); }
inline void CGContextAddRect(const CGContextRef& c, CGRect rect) { if (c) c->addRect(rect); }
inline void CGContextClosePath(const CGContextRef& c) { if (c) c->closePath(); }
inline void CGContextStrokePath(const CGContextRef& c) { if (c) c->strokePath(); }
inline void CGContextFillPath(const CGContextRef& c) { if (c) c->fillPath(); }
inline void CGContextFillRect(const CGContextRef& c, CGRect rect) { if (c) c->fillRect(rect); }
inline void CGContextDrawImage(const CGContextRef& c, CGRect rect, const CGImageRef& image) {
  if (c) c->drawImage(rect, image);
}
