// The per-thread stack of current contexts.

#include <gtest/gtest.h>

#include <thread>

#include "platform/image/UIGraphics.h"
#include "platform/image/UIImage.h"
#include "tests/platform/image/ImageTestSupport.h"

namespace {

TEST(UIGraphicsTest, ImageContextsNestAndEndInOrder) {
  ImageSettingsScope settings;
  // With nothing begun on this thread, there is no current context and no image to take.
  EXPECT_EQ(UIGraphicsGetCurrentContext(), nullptr);
  EXPECT_EQ(UIGraphicsGetImageFromCurrentImageContext(), nullptr);
  UIGraphicsEndImageContext();  // nothing to end: harmless

  UIGraphicsBeginImageContextWithOptions(CGSizeMake(2, 2), false, 0);
  const CGContextRef outer = UIGraphicsGetCurrentContext();
  EXPECT_EQ(outer->scale(), 2.0) << "scale 0 is the main screen's";
  // The inner context begun here is current above the outer one until it is ended.
  UIGraphicsBeginImageContext(CGSizeMake(1, 1));
  CGContextSetFillColorWithColor(UIGraphicsGetCurrentContext(), UIColor::redColor());
  UIRectFill(CGRectMake(0, 0, 1, 1));
  const auto inner = UIGraphicsGetImageFromCurrentImageContext();
  UIGraphicsEndImageContext();
  EXPECT_EQ(UIGraphicsGetCurrentContext(), outer);
  // The inner image is drawn into the outer context, which became current again when the inner one
  // ended.
  inner->drawInRect(CGRectMake(0, 0, 1, 1));
  const auto image = UIGraphicsGetImageFromCurrentImageContext();
  UIGraphicsEndImageContext();
  EXPECT_EQ(UIGraphicsGetCurrentContext(), nullptr);

  ASSERT_NE(image, nullptr);
  // 2 × 2 points at scale 2 is a 4 × 4 pixel grid; the 1-point rect covers pixels 0 and 1 each
  // way, so (1, 1) is red and (2, 2), never drawn on in a context begun not opaque, stays all
  // zero.
  EXPECT_EQ(image->size(), CGSizeMake(2, 2));
  EXPECT_EQ(image->CGImage()->pixelAt(1, 1), (RGBA8{255, 0, 0, 255}));
  EXPECT_EQ(image->CGImage()->pixelAt(2, 2), (RGBA8{0, 0, 0, 0}));
}

TEST(UIGraphicsTest, EachThreadHasItsOwnStack) {
  ImageSettingsScope settings;
  UIGraphicsBeginImageContext(CGSizeMake(1, 1));
  CGContextRef seenByOtherThread = UIGraphicsGetCurrentContext();
  // The other thread's own stack is empty, although this thread has a context begun.
  std::thread([&] { seenByOtherThread = UIGraphicsGetCurrentContext(); }).join();
  EXPECT_EQ(seenByOtherThread, nullptr);
  UIGraphicsEndImageContext();
}

TEST(UIGraphicsTest, PushedRecordingContextReceivesDrawing) {
  const auto recording = CGContext::recording(CGRectMake(0, 0, 50, 20));
  UIGraphicsPushContext(recording);
  UIRectFill(CGRectMake(0, 0, 50, 1));
  // A recording context keeps operations rather than pixels, so there is no image to take from it.
  EXPECT_EQ(UIGraphicsGetImageFromCurrentImageContext(), nullptr);
  UIGraphicsPopContext();
  ASSERT_EQ(recording->operations().size(), 1u);
  EXPECT_EQ(recording->operations()[0].kind, GraphicsOp::Kind::FillRect);
  UIRectFill(CGRectMake(0, 0, 1, 1));  // no context: nothing happens
}

}  // namespace
