/*
 * Builds the activities tab's three pages (latest, past, followed) when the view loads. Each time
 * it appears, it installs a refresh button in the tab bar controller's navigation item. A tap
 * reaches refresh through a weak pointer and refreshes only the page that is selected.
 */
#include "app/activities/ActivityTimelineViewController.h"

#include "app/activities/LatestActivityViewController.h"
#include "app/activities/MeActivityViewController.h"
#include "app/activities/OldActivityViewController.h"
#include "platform/image/UIImage.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITabBarController.h"

std::shared_ptr<ActivityTimelineViewController> ActivityTimelineViewController::init() {
  return std::make_shared<ActivityTimelineViewController>();
}

void ActivityTimelineViewController::viewDidLoad() {
  SegmentedViewController::viewDidLoad();
  latestVC_ = LatestActivityViewController::init();
  latestVC_->setTitle("最新");
  oldVC_ = OldActivityViewController::init();
  oldVC_->setTitle("往期");
  meVC_ = MeActivityViewController::init();
  meVC_->setTitle("关注");
  // The order here gives the indexes that refresh switches on: 0 latest, 1 past, 2 followed.
  setViewControllers({latestVC_, oldVC_, meVC_});
  setSelectedIndex(0);
}

void ActivityTimelineViewController::viewDidAppear(bool animated) {
  SegmentedViewController::viewDidAppear(animated);
  // The button's handler holds the controller weakly, so a button that outlives the screen does
  // nothing instead of keeping it alive.
  std::weak_ptr<ActivityTimelineViewController> weak =
      std::static_pointer_cast<ActivityTimelineViewController>(shared_from_this());
  const auto button = UIBarButtonItem::initWithImage_style_target_action(
      UIImage::imageNamed("refresh"), UIBarButtonItemStyle::Plain, shared_from_this(), "refresh",
      [weak](UIBarButtonItem&) {
        if (const auto self = weak.lock()) self->refresh();
      });
  // The navigation item belongs to the tab bar controller, so the button goes in on every
  // appearance and clears the left item and back button there.
  if (const auto tabs = tabBarController()) {
    const auto item = tabs->navigationItem();
    item->setRightBarButtonItem(button);
    item->setLeftBarButtonItem(nullptr);
    item->setHidesBackButton(true);
  }
  if (const auto navigation = navigationController()) navigation->navigationItem()->setHidesBackButton_animated(true, true);
}

void ActivityTimelineViewController::refresh() {
  switch (selectedIndex()) {
    case 0:
      latestVC_->refresh();
      break;
    case 1:
      oldVC_->refresh();
      break;
    // Index 2, and any other index, refreshes the followed page.
    default:
      meVC_->refresh();
      break;
  }
}
