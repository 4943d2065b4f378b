/*
 * Builds the feedback screen when its view loads: a white background, a centred heading across the
 * top, and a close button at its right end that dismisses the screen.
 */
#include "platform/services/UMFeedbackViewController.h"

#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIView.h"

void UMFeedbackViewController::viewDidLoad() {
  setTitle("用户反馈");
  view()->setBackgroundColor(UIColor::whiteColor());
  const CGFloat width = view()->bounds().size.width;
  auto heading = UILabel::initWithFrame(CGRectMake(0, 20, width, 44));
  heading->setText("用户反馈");
  heading->setTextAlignment(NSTextAlignment::Center);
  view()->addSubview(heading);
  auto close = UIButton::buttonWithType(UIButtonType::System);
  close->setFrame(CGRectMake(width - 60, 20, 60, 44));
  close->setTitle_forState("关闭", UIControlStateNormal);
  // The handler holds the screen weakly so the button it owns keeps it alive in no cycle; a press
  // after the screen is gone does nothing.
  std::weak_ptr<UIViewController> weak = weak_from_this();
  close->addTarget_action_forControlEvents(nullptr, "close", UIControlEventTouchUpInside, [weak](UIControl&) {
    if (auto screen = weak.lock()) screen->dismissViewControllerAnimated_completion(true);
  });
  view()->addSubview(close);
}
