// The markup view with named styles and the progress overlay.

#include "platform/foundation/Base64.h"
#include "platform/image/ImageRepresentation.h"
#include "platform/ui/Finger.h"
#include "platform/ui/MarkupTextView.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/UIButton.h"
#include "tests/platform/ui/UITestSupport.h"
#include "tests/platform/ui/text/TextTestSupport.h"

namespace {

// Shows a window before each test. The HUD draws over this window, and the taps land in it.
class PresentationKitsTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    window_ = showWindow();
  }
  std::shared_ptr<UIWindow> window_;
};

// Builds an image of the given size whose RGBA bytes (4 per pixel) are all 0xff. Its PNG is
// wrapped as base64 inside the view's image tag.
std::string pictureMarkup(std::size_t width, std::size_t height) {
  auto image = UIImage::imageWithPixels(width, height, CGPixelFormat::RGBA8Premultiplied,
                                        Bytes(width * height * 4, 0xff));
  return "<_image>base64:" + Base64::encode(UIImagePNGRepresentation(image)) + "</_image>";
}

TEST_F(PresentationKitsTest, MarkupRunsTakeTheirStylesAndPicturesStandAlone) {
  // The view is 100 points wide, and that width sets the scale for pictures.
  auto view = MarkupTextView::initWithFrame(CGRectMake(26, 0, 100, 1000));
  // A style named after the image tag controls how pictures are aligned.
  auto pictures = MarkupTextStyle::styleWithName(MarkupTextView::kImageTag);
  pictures->setTextAlignment(NSTextAlignment::Center);
  view->addStyle(pictures);
  auto bold = MarkupTextStyle::styleWithName("b");
  bold->setFont(UIFont::boldSystemFontOfSize(20));
  view->addStyle(bold);

  // The picture is 200×50, and <b> has a style. <i> has none but still forms a run named "i". The
  // unclosed "<b" stays literal text, and the image whose base64 does not decode leaves no run and
  // no picture.
  view->setText("Hi " + pictureMarkup(200, 50) + "there <b>you</b> <i>x</i> a<b no end <_image>base64:@@</_image>");
  EXPECT_EQ(view->runs(), (std::vector<MarkupTextView::Run>{
                              {"Hi ", ""}, {"there ", ""}, {"you", "b"}, {" ", ""}, {"x", "i"}, {" a<b no end ", ""}}));
  ASSERT_EQ(view->images().size(), 1u);
  EXPECT_EQ(view->images()[0].alignment, NSTextAlignment::Center);
  EXPECT_EQ(view->images()[0].image->size(), CGSizeMake(200, 50));

  // The picture stands on a line of its own, centred, scaled to the width.
  const auto text = view->attributedText();
  // The picture becomes U+FFFC at index 4, between two newlines. Index 12 is the 'y' of "you",
  // after "Hi \n", U+FFFC, "\n" and "there ".
  EXPECT_EQ(text.string(), "Hi \n\uFFFC\nthere you x a<b no end ");
  const auto attachment = attributeAs<std::shared_ptr<NSTextAttachment>>(text.attributesAtIndex_effectiveRange(4),
                                                                          NSAttachmentAttributeName);
  ASSERT_TRUE(attachment);
  // 200×50 scaled to the 100-point width gives 100×25, which keeps the 4:1 ratio.
  EXPECT_EQ((*attachment)->bounds().size, CGSizeMake(100, 25));
  const auto paragraph = attributeAs<NSParagraphStyle>(text.attributesAtIndex_effectiveRange(4),
                                                        NSParagraphStyleAttributeName);
  ASSERT_TRUE(paragraph);
  EXPECT_EQ(paragraph->alignment, NSTextAlignment::Center);
  EXPECT_EQ(attributeAs<UIFont>(text.attributesAtIndex_effectiveRange(12), NSFontAttributeName)->pointSize(), 20);
  // Unstyled text keeps the 15-point font. Bold text takes 20 from the "b" style.
  EXPECT_EQ(attributeAs<UIFont>(text.attributesAtIndex_effectiveRange(0), NSFontAttributeName)->pointSize(), 15);
}

TEST_F(PresentationKitsTest, HUDShowsAndBlocksTouchesOnlyWithAMask) {
  // The HUD colours are set through static setters, so they hold for every later show.
  ProgressHUD::setBackgroundColor(UIColor::colorWithWhite_alpha(0, 0.7));
  ProgressHUD::setForegroundColor(UIColor::whiteColor());
  auto button = UIButton::buttonWithType(UIButtonType::Custom);
  button->setFrame(CGRectMake(100, 300, 100, 40));
  int taps = 0;
  // The button spans (100,300)–(200,340), so the tap point (150,320) falls on it.
  button->addTarget_action_forControlEvents(nullptr, "tap", UIControlEventTouchUpInside, [&](UIControl&) { ++taps; });
  window_->addSubview(button);

  ProgressHUD::showWithStatus("正在清理...");
  EXPECT_TRUE(ProgressHUD::isVisible());
  EXPECT_EQ(ProgressHUD::status(), "正在清理...");
  EXPECT_EQ(ProgressHUD::hudBackgroundColor(), UIColor::colorWithWhite_alpha(0, 0.7));
  EXPECT_NE(ScreenDump::describe(window_).find("ProgressHUD (0,0,320,568) \"正在清理...\"\n"), std::string::npos)
      << ScreenDump::describe(window_);
  // With no mask the HUD lets the tap through to the button, so taps becomes 1.
  Finger::tap(CGPointMake(150, 320));
  EXPECT_EQ(taps, 1);

  ProgressHUD::showWithStatus_maskType("正在打分~", ProgressHUDMaskType::Black);
  EXPECT_EQ(ProgressHUD::maskType(), ProgressHUDMaskType::Black);
  // With the black mask the same tap is absorbed, so taps stays 1.
  Finger::tap(CGPointMake(150, 320));
  EXPECT_EQ(taps, 1);
  EXPECT_NE(ScreenDump::describe(window_).find("\"正在打分~\" mask=black"), std::string::npos);

  ProgressHUD::dismiss();
  EXPECT_FALSE(ProgressHUD::isVisible());
  EXPECT_EQ(ScreenDump::describe(window_).find("ProgressHUD"), std::string::npos);
  // Once the HUD is dismissed it is gone from the dump, and taps reach the button again.
  Finger::tap(CGPointMake(150, 320));
  EXPECT_EQ(taps, 2);
}

TEST_F(PresentationKitsTest, HUDInformationDismissesItselfByTheClock) {
  const std::string message = "清理缓存完成!本次清理缓存空间1.5M";
  const NSTimeInterval duration = ProgressHUD::displayDurationForString(message);
  // The message is 19 characters long, so the duration is 1.5 + 0.05 × 19 = 2.45. An empty string
  // gives the base 1.5. 200 characters would give 11.5, which is held to 5.
  EXPECT_DOUBLE_EQ(duration, 1.5 + 0.05 * 19);
  EXPECT_DOUBLE_EQ(ProgressHUD::displayDurationForString(""), 1.5);
  EXPECT_DOUBLE_EQ(ProgressHUD::displayDurationForString(std::string(200, 'x')), 5);

  ProgressHUD::showInfoWithStatus(message);
  EXPECT_EQ(ProgressHUD::look(), ProgressHUD::Look::Info);
  // Stepping to just before the duration leaves the HUD up, and 0.02 more passes the deadline.
  RunLoopTesting::advance(duration - 0.01);
  EXPECT_TRUE(ProgressHUD::isVisible());
  RunLoopTesting::advance(0.02);
  EXPECT_FALSE(ProgressHUD::isVisible());

  // A show after the information cancels its dismissal.
  ProgressHUD::showInfoWithStatus("");
  // The pending dismissal from the info HUD must not hide the progress HUD shown after it, even 10
  // seconds later.
  ProgressHUD::showWithStatus("正在清理...");
  RunLoopTesting::advance(10);
  EXPECT_TRUE(ProgressHUD::isVisible());
  EXPECT_EQ(ProgressHUD::look(), ProgressHUD::Look::Progress);
}

}  // namespace
