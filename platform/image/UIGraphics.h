#pragma once
// The current graphics context, a stack per thread: image contexts (begin,
// get image, end) and the contexts the UI layer pushes around a view's
// drawRect.

#include <memory>

#include "platform/foundation/Geometry.h"
#include "platform/image/CGContext.h"

class UIImage;

// Not opaque, scale 1.
void UIGraphicsBeginImageContext(CGSize size);
// A scale of 0 (or less) means the main screen's scale.
void UIGraphicsBeginImageContextWithOptions(CGSize size, bool opaque, CGFloat scale);
// The top context's pixels as an image; nullptr when there is no bitmap context on top.
std::shared_ptr<UIImage> UIGraphicsGetImageFromCurrentImageContext();
// Pops the top context (whatever pushed it); nothing when the stack is empty.
void UIGraphicsEndImageContext();

CGContextRef UIGraphicsGetCurrentContext();
void UIGraphicsPushContext(const CGContextRef& context);
void UIGraphicsPopContext();
// Fills with the current fill colour in the current context.
void UIRectFill(CGRect rect);

// The main screen's scale that scale 0 stands for; the UI layer sets it from
// its screen (2 until then).
void UIGraphicsSetMainScreenScale(CGFloat scale);
CGFloat UIGraphicsMainScreenScale();
