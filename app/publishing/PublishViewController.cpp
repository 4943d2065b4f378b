#include "app/publishing/PublishViewController.h"

#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIView.h"

std::shared_ptr<PublishViewController> PublishViewController::initForPublishSquOrNot_actID(
    bool forSquare, std::optional<std::string> actID) {
  auto screen = std::make_shared<PublishViewController>();
  screen->forSquare_ = forSquare;
  screen->actID_ = forSquare ? std::nullopt : std::move(actID);
  screen->publishType_ = PublishTypeWork;
  screen->setUp();
  return screen;
}

void PublishViewController::setUp() {
  setTitle("发布");
  navigationItem()->setLeftBarButtonItem(UIBarButtonItem::initWithTitle_style_target_action(
      "取消", UIBarButtonItemStyle::Plain, shared_from_this(), "cancel",
      [weak = weak_from_this()](UIBarButtonItem&) {
        if (auto self = std::static_pointer_cast<PublishViewController>(weak.lock())) self->cancel();
      }));
}

void PublishViewController::viewDidLoad() { view()->setBackgroundColor(UIColor::whiteColor()); }

void PublishViewController::cancel() { dismissViewControllerAnimated_completion(true); }
