/*
 * Keeps a per-thread stack of current graphics contexts. Begin pushes a fresh bitmap context, push
 * adds a given one, and end and pop both remove whatever is on top. The drawing helpers act on the
 * top entry, so begin/end and push/pop must nest correctly. The main screen scale is a single
 * atomic value shared by all threads.
 */
#include "platform/image/UIGraphics.h"

#include <atomic>
#include <vector>

#include "platform/image/UIImage.h"

namespace {
std::vector<CGContextRef>& contextStack() {
  // The stack is thread_local, so a context begun on one thread is not current on any other.
  thread_local std::vector<CGContextRef> stack;
  return stack;
}
std::atomic<double> mainScreenScale{2.0};
}  // namespace

void UIGraphicsBeginImageContext(CGSize size) { UIGraphicsBeginImageContextWithOptions(size, false, 1.0); }

void UIGraphicsBeginImageContextWithOptions(CGSize size, bool opaque, CGFloat scale) {
  // For example, a scale of 0 with the stored main scale at 2 makes a context at scale 2.
  contextStack().push_back(CGContext::bitmap(size, scale > 0 ? scale : UIGraphicsMainScreenScale(), opaque));
}

std::shared_ptr<UIImage> UIGraphicsGetImageFromCurrentImageContext() {
  const CGContextRef context = UIGraphicsGetCurrentContext();
  return context ? context->makeImage() : nullptr;
}

void UIGraphicsEndImageContext() { UIGraphicsPopContext(); }

CGContextRef UIGraphicsGetCurrentContext() {
  const auto& stack = contextStack();
  return stack.empty() ? nullptr : stack.back();
}

void UIGraphicsPushContext(const CGContextRef& context) {
  // A null context is ignored, so a push never puts null on top.
  if (context) contextStack().push_back(context);
}

void UIGraphicsPopContext() {
  auto& stack = contextStack();
  if (!stack.empty()) stack.pop_back();
}

void UIRectFill(CGRect rect) { CGContextFillRect(UIGraphicsGetCurrentContext(), rect); }

void UIGraphicsSetMainScreenScale(CGFloat scale) {
  // Non-positive values are ignored, which keeps the stored scale usable as the fallback for scale
  // 0.
  if (scale > 0) mainScreenScale.store(scale);
}

CGFloat UIGraphicsMainScreenScale() { return mainScreenScale.load(); }
