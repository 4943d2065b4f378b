/*
 * Wraps the platform's begin and end image context calls in a scoped object. The constructor
 * begins a context and the destructor ends it. context and image read whichever context is current
 * on the thread, which is the innermost canvas when canvases are nested.
 */
#include "app/base/util/ImageCanvas.h"

#include "platform/image/UIGraphics.h"
#include "platform/image/UIImage.h"

ImageCanvas::ImageCanvas(CGSize size, bool opaque, CGFloat scale) {
  UIGraphicsBeginImageContextWithOptions(size, opaque, scale);
}

ImageCanvas::~ImageCanvas() { UIGraphicsEndImageContext(); }

CGContextRef ImageCanvas::context() const { return UIGraphicsGetCurrentContext(); }

std::shared_ptr<UIImage> ImageCanvas::image() const { return UIGraphicsGetImageFromCurrentImageContext(); }
