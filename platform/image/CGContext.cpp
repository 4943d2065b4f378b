/*
 * Records each drawing call as a GraphicsOp holding a snapshot of the graphics state; in a bitmap
 * context, rect fills and images also paint into a premultiplied RGBA buffer. Painting maps the
 * user-space rect through the current transform and then the scale to device pixels. It visits the
 * device bounding box, maps each pixel centre back to user space, and asks a source function for
 * the colour at that point's (u, v) fraction within the rect, blending source-over. Save and
 * restore push and pop the whole state. Paths build up in path_ until a stroke or fill moves them
 * into a recorded op. makeImage wraps the buffer as an image.
 */
#include "platform/image/CGContext.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"
#include "platform/image/PixelConversion.h"
#include "platform/image/UIImage.h"

namespace {

// The rect is rebuilt from its minimum corner and its extents, so later code can treat origin as
// the low corner and size as the extent.
CGRect standardized(CGRect r) {
  return CGRectMake(CGRectGetMinX(r), CGRectGetMinY(r), CGRectGetWidth(r), CGRectGetHeight(r));
}

// Pixels for a length in points: whole pixels, a hair of rounding error forgiven.
std::size_t pixelsFor(CGFloat points, CGFloat scale) {
  // Example: 33.3333333 points at scale 3 is 99.9999999, which gives ceil(99.9999989) = 100 rather
  // than 101; 10.2 points at scale 1 still needs 11 pixels. Zero, negative, NaN and infinite
  // lengths give 0.
  const double exact = points * scale;
  if (!(exact > 0) || !std::isfinite(exact)) return 0;
  return static_cast<std::size_t>(std::ceil(exact - 1e-6));
}

// Clamps to 0 to 1 and then rounds, so 0.5 becomes lround(127.5) = 128.
std::uint8_t unit255(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

// Each component is scaled by the clamped alpha before it is quantised: red 1 with alpha 0.5 gives
// r 128 and a 128. unit255 clamps any product above 1.
RGBA8 premultiplied(const UIColor& c) {
  const double a = std::clamp(c.alpha, 0.0, 1.0);
  return {unit255(c.red * a), unit255(c.green * a), unit255(c.blue * a), unit255(a)};
}

// Inverts the affine map x' = a x + c y + tx, y' = b x + d y + ty. A translation by tx 10 inverts
// to tx -10, and a scale by 2 inverts to 0.5. A near-zero or non-finite determinant fails, and
// paint then draws nothing.
bool invert(const CGAffineTransform& t, CGAffineTransform* out) {
  const double det = t.a * t.d - t.b * t.c;
  if (std::fabs(det) < 1e-12 || !std::isfinite(det)) return false;
  *out = {t.d / det, -t.b / det, -t.c / det, t.a / det, (t.c * t.ty - t.d * t.tx) / det,
          (t.b * t.tx - t.a * t.ty) / det};
  return true;
}

// Maps a fraction to a cell index by floor(f x n), clamped to 0 to n-1: with n 4, f 0.999 gives 3,
// f 1 also gives 3, and f -0.2 gives 0.
std::size_t nearest(double f, std::size_t n) {
  const double i = std::floor(f * static_cast<double>(n));
  if (i <= 0) return 0;
  return std::min(static_cast<std::size_t>(i), n - 1);
}

// Where a point (u, v) of the upright picture (both 0-1) comes from in the
// stored grid, per orientation (the photo library's meaning: left is turned a
// quarter anticlockwise to show, right clockwise, the mirrored forms flipped too).
void storedPosition(int orientation, double u, double v, double* s, double* t) {
  // Example: for Left, the upright top-left corner (u 0, v 0) reads stored s 1, t 0, the stored
  // grid's top-right.
  switch (orientation) {
    case UIImageOrientationDown: *s = 1 - u; *t = 1 - v; return;
    case UIImageOrientationLeft: *s = 1 - v; *t = u; return;
    case UIImageOrientationRight: *s = v; *t = 1 - u; return;
    case UIImageOrientationUpMirrored: *s = 1 - u; *t = v; return;
    case UIImageOrientationDownMirrored: *s = u; *t = 1 - v; return;
    case UIImageOrientationLeftMirrored: *s = v; *t = u; return;
    case UIImageOrientationRightMirrored: *s = 1 - v; *t = 1 - u; return;
    default: *s = u; *t = v; return;
  }
}

}  // namespace

std::shared_ptr<CGContext> CGContext::bitmap(CGSize size, CGFloat scale, bool opaque) {
  auto context = std::make_shared<CGContext>(Private{});
  // A non-positive scale falls back to 1, and negative sizes become 0 in bounds.
  context->scale_ = scale > 0 ? scale : 1;
  context->opaque_ = opaque;
  context->bounds_ = CGRectMake(0, 0, std::max(0.0, size.width), std::max(0.0, size.height));
  const std::size_t w = pixelsFor(size.width, context->scale_);
  const std::size_t h = pixelsFor(size.height, context->scale_);
  // A context without pixels still records operations; paint and makeImage check hasPixels and do
  // nothing.
  if (w == 0 || h == 0) return context;
  // The product is compared in double so w x h cannot wrap around size_t before the limit check.
  if (static_cast<double>(w) * static_cast<double>(h) > static_cast<double>(Settings::shared().maxImagePixels)) {
    LOG_WARN("bitmap context of {} x {} pixels refused: over the pixel limit", w, h);
    return context;
  }
  context->pixelWidth_ = w;
  context->pixelHeight_ = h;
  // All zeros is transparent black in premultiplied form.
  context->pixels_.assign(w * h * 4, 0);
  if (opaque) {
    // Opaque contexts start at alpha 255. blend keeps it there, since a + 255 x (255 - a) / 255
    // sums to 255.
    for (std::size_t i = 3; i < context->pixels_.size(); i += 4) context->pixels_[i] = 255;
  }
  return context;
}

// Scale stays 1 and there are no pixels, so drawing only appends to operations_.
std::shared_ptr<CGContext> CGContext::recording(CGRect bounds) {
  auto context = std::make_shared<CGContext>(Private{});
  context->bounds_ = bounds;
  return context;
}

void CGContext::saveGState() { saved_.push_back(state_); }

void CGContext::restoreGState() {
  if (saved_.empty()) return;
  state_ = saved_.back();
  saved_.pop_back();
}

// Each change applies to points before the transform already in force.
void CGContext::translateCTM(CGFloat tx, CGFloat ty) {
  state_.ctm = CGAffineTransformConcat(CGAffineTransformMakeTranslation(tx, ty), state_.ctm);
}
void CGContext::scaleCTM(CGFloat sx, CGFloat sy) {
  state_.ctm = CGAffineTransformConcat(CGAffineTransformMakeScale(sx, sy), state_.ctm);
}
void CGContext::rotateCTM(CGFloat angle) {
  state_.ctm = CGAffineTransformConcat(CGAffineTransformMakeRotation(angle), state_.ctm);
}
void CGContext::concatCTM(const CGAffineTransform& transform) {
  state_.ctm = CGAffineTransformConcat(transform, state_.ctm);
}

void CGContext::setLineDash(CGFloat phase, std::vector<CGFloat> lengths) {
  state_.dashPhase = phase;
  state_.dashLengths = std::move(lengths);
}

// Each move starts a new subpath, even when the previous subpath holds only a move.
void CGContext::moveToPoint(CGFloat x, CGFloat y) { path_.push_back({{CGPointMake(x, y)}, false}); }

void CGContext::addLineToPoint(CGFloat x, CGFloat y) {
  // With no open subpath, the line starts a new subpath whose first point is this one; there is no
  // implied current point.
  if (path_.empty() || path_.back().closed) path_.push_back({});
  path_.back().points.push_back(CGPointMake(x, y));
}

// Added as its own closed subpath, so a following addLineToPoint starts another subpath.
void CGContext::addRect(CGRect rect) {
  const CGRect r = standardized(rect);
  path_.push_back({{r.origin,
                    CGPointMake(CGRectGetMaxX(r), r.origin.y),
                    CGPointMake(CGRectGetMaxX(r), CGRectGetMaxY(r)),
                    CGPointMake(r.origin.x, CGRectGetMaxY(r))},
                   true});
}

void CGContext::closePath() {
  if (!path_.empty()) path_.back().closed = true;
}

// The state is copied at record time, so later colour or transform changes do not alter this op.
void CGContext::recordPath(GraphicsOp::Kind kind) {
  if (path_.empty()) return;
  GraphicsOp op;
  op.kind = kind;
  op.state = state_;
  op.path = std::move(path_);
  // A moved-from vector is only valid, not guaranteed empty, so clearing makes the next path start
  // from nothing.
  path_.clear();
  operations_.push_back(std::move(op));
}

void CGContext::strokePath() { recordPath(GraphicsOp::Kind::StrokePath); }
void CGContext::fillPath() { recordPath(GraphicsOp::Kind::FillPath); }

// The op is recorded even when there are no pixels or the rect is empty. The current path is left
// untouched.
void CGContext::fillRect(CGRect rect) {
  GraphicsOp op;
  op.kind = GraphicsOp::Kind::FillRect;
  op.state = state_;
  op.rect = rect;
  operations_.push_back(std::move(op));
  const RGBA8 color = premultiplied(state_.fillColor);
  paint(rect, [color](double, double) { return color; });
}

void CGContext::drawImage(CGRect rect, const CGImageRef& image) {
  // A null image is neither recorded nor painted.
  if (!image) return;
  GraphicsOp op;
  op.kind = GraphicsOp::Kind::DrawImage;
  op.state = state_;
  op.rect = rect;
  op.image = image;
  operations_.push_back(std::move(op));
  const CGImage& grid = *image;
  // The grid's first row at the rect's bottom edge.
  paint(rect, [&grid](double u, double v) {
    // v counts from the rect's min y, so 1 - v takes rows from the bottom: with height 4, v 0.1
    // reads row nearest(0.9, 4) = 3.
    return grid.pixelAt(nearest(u, grid.width()), nearest(1 - v, grid.height()));
  });
}

// Unlike drawImage, rows are not flipped here: for the Up orientation, stored row 0 lands at the
// rect's top. The orientation is stored with the op.
void CGContext::drawImageUpright(CGRect rect, const UIImage& image) {
  const CGImageRef grid = image.CGImage();
  if (!grid) return;
  const int orientation = image.imageOrientation();
  GraphicsOp op;
  op.kind = GraphicsOp::Kind::DrawImage;
  op.state = state_;
  op.rect = rect;
  op.image = grid;
  op.orientation = orientation;
  operations_.push_back(std::move(op));
  const CGImage& g = *grid;
  paint(rect, [&g, orientation](double u, double v) {
    double s = 0, t = 0;
    storedPosition(orientation, u, v, &s, &t);
    return g.pixelAt(nearest(s, g.width()), nearest(t, g.height()));
  });
}

template <typename Source>
void CGContext::paint(CGRect rect, const Source& source) {
  if (!hasPixels()) return;
  const CGRect r = standardized(rect);
  if (!(r.size.width > 0) || !(r.size.height > 0)) return;
  // The ctm is applied first, then the pixel scale. Example: scale 2, identity ctm and rect (1, 1,
  // 2, 2) give device corners (2, 2) to (6, 6), so pixels 2 to 5 are visited. Pixel 2's centre 2.5
  // maps back to 1.25, which is u 0.125.
  const CGAffineTransform toDevice = CGAffineTransformConcat(state_.ctm, CGAffineTransformMakeScale(scale_, scale_));
  CGAffineTransform toUser;
  if (!invert(toDevice, &toUser)) return;

  // Only device pixels under the transformed rect are visited.
  const CGPoint corners[4] = {r.origin, CGPointMake(CGRectGetMaxX(r), r.origin.y),
                              CGPointMake(r.origin.x, CGRectGetMaxY(r)), CGPointMake(CGRectGetMaxX(r), CGRectGetMaxY(r))};
  double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (const CGPoint& corner : corners) {
    const CGPoint d = CGPointApplyAffineTransform(corner, toDevice);
    minX = std::min(minX, d.x);
    minY = std::min(minY, d.y);
    maxX = std::max(maxX, d.x);
    maxY = std::max(maxY, d.y);
  }
  // Bounds are clamped to 0 to n and then used half-open, so a rect wholly off the bitmap gives
  // empty loops.
  const auto clampIndex = [](double v, std::size_t n) {
    return static_cast<std::size_t>(std::clamp(v, 0.0, static_cast<double>(n)));
  };
  const std::size_t x0 = clampIndex(std::floor(minX), pixelWidth_), x1 = clampIndex(std::ceil(maxX), pixelWidth_);
  const std::size_t y0 = clampIndex(std::floor(minY), pixelHeight_), y1 = clampIndex(std::ceil(maxY), pixelHeight_);
  for (std::size_t y = y0; y < y1; ++y) {
    for (std::size_t x = x0; x < x1; ++x) {
      const CGPoint p = CGPointApplyAffineTransform(CGPointMake(x + 0.5, y + 0.5), toUser);
      const double u = (p.x - r.origin.x) / r.size.width;
      const double v = (p.y - r.origin.y) / r.size.height;
      // Under rotation the bounding box covers pixels outside the rect, and this test drops them.
      // The half-open test also keeps two rects sharing an edge from both painting one pixel: for
      // rect x 0 to 1 at scale 1, centre 0.5 is inside and centre 1.5 is not.
      if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
      blend(x, y, source(u, v));
    }
  }
}

// Premultiplied source-over: each channel becomes src + dst x (255 - a) / 255, rounded and capped
// at 255. Example: (128, 0, 0, 128) over opaque white gives r 128 + 127 = 255, g 127, a 255. A
// zero-alpha source that has colour still adds its components.
void CGContext::blend(std::size_t x, std::size_t y, RGBA8 c) {
  std::uint8_t* d = pixels_.data() + (y * pixelWidth_ + x) * 4;
  if (c.a == 255) {
    d[0] = c.r;
    d[1] = c.g;
    d[2] = c.b;
    d[3] = 255;
    return;
  }
  if (c.a == 0 && c.r == 0 && c.g == 0 && c.b == 0) return;
  const unsigned keep = 255u - c.a;
  const std::uint8_t src[4] = {c.r, c.g, c.b, c.a};
  for (int i = 0; i < 4; ++i) {
    d[i] = static_cast<std::uint8_t>(std::min(255u, src[i] + (d[i] * keep + 127) / 255));
  }
}

std::shared_ptr<UIImage> CGContext::makeImage() const {
  if (!hasPixels()) return nullptr;
  CGImageRef grid;
  // An opaque buffer always has alpha 255, so dropping to RGB loses nothing. The image keeps the
  // context's scale, which gives it the bitmap's point size.
  if (opaque_) {
    grid = CGImage::createWithPixels(pixelWidth_, pixelHeight_, CGPixelFormat::RGB8,
                                     PixelConversion::rgbFromPremultiplied(pixels_.data(), pixelWidth_ * pixelHeight_));
  } else {
    grid = CGImage::createWithPixels(pixelWidth_, pixelHeight_, CGPixelFormat::RGBA8Premultiplied, pixels_);
  }
  return UIImage::imageWithCGImage_scale_orientation(grid, scale_, UIImageOrientationUp);
}
