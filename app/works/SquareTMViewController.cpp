/*
 * Builds the square tab as a segmented container of three feed controllers, which are made and
 * titled in viewDidLoad and kept in hotVC_, allVC_ and meVC_. Each viewDidAppear puts refresh and
 * search buttons on the tab bar controller's navigation item again. Their actions reach refresh
 * and zavofan through a weak reference to the screen. refresh picks the feed by the selected
 * index. zavofan copies the shown feed's user lists into a new users page and pushes it.
 */
#include "app/works/SquareTMViewController.h"

#include "app/people/ZavoFanViewController.h"
#include "app/works/AllSquareViewController.h"
#include "app/works/HotSquareViewController.h"
#include "app/works/MeSquareViewController.h"
#include "platform/image/UIImage.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITabBarController.h"

std::shared_ptr<SquareTMViewController> SquareTMViewController::init() {
  return std::make_shared<SquareTMViewController>();
}

void SquareTMViewController::viewDidLoad() {
  SegmentedViewController::viewDidLoad();
  // Each feed lays out its own table.
  if (const auto tabs = tabBarController()) tabs->setAutomaticallyAdjustsScrollViewInsets(false);
  hotVC_ = HotSquareViewController::init();
  hotVC_->setTitle("热门");
  allVC_ = AllSquareViewController::init();
  allVC_->setTitle("最新");
  meVC_ = MeSquareViewController::init();
  meVC_->setTitle("关注");
  // The order here sets the indices that refresh switches on: 0 is hot, 1 is latest, 2 is
  // following.
  setViewControllers({hotVC_, allVC_, meVC_});
  setSelectedIndex(0);
}

void SquareTMViewController::viewDidAppear(bool animated) {
  SegmentedViewController::viewDidAppear(animated);
  const auto tabs = tabBarController();
  if (!tabs) return;
  const auto item = tabs->navigationItem();
  // shared_from_this needs the screen to be owned by a shared_ptr, as init provides.
  const auto self = shared_from_this();
  // The buttons hold only a weak reference, so the navigation item never keeps this screen alive;
  // once the screen is gone, a tap does nothing.
  std::weak_ptr<SquareTMViewController> weak = std::static_pointer_cast<SquareTMViewController>(self);
  item->setRightBarButtonItem(UIBarButtonItem::initWithImage_style_target_action(
      UIImage::imageNamed(kRefreshImage), UIBarButtonItemStyle::Plain, self, "refresh", [weak](UIBarButtonItem&) {
        if (const auto square = weak.lock()) square->refresh();
      }));
  item->setLeftBarButtonItem(UIBarButtonItem::initWithBarButtonSystemItem_target_action(
      UIBarButtonSystemItem::Search, self, "zavofan", [weak](UIBarButtonItem&) {
        if (const auto square = weak.lock()) square->zavofan();
      }));
  item->setHidesBackButton(true);
}

void SquareTMViewController::didReceiveMemoryWarning() { SegmentedViewController::didReceiveMemoryWarning(); }

void SquareTMViewController::refresh() {
  switch (selectedIndex()) {
    case 0:
      if (hotVC_) hotVC_->refresh();
      break;
    case 1:
      if (allVC_) allVC_->refresh();
      break;
    // Index 2 and any other index outside 0 and 1 refresh the following feed.
    default:
      if (meVC_) meVC_->refresh();
      break;
  }
}

void SquareTMViewController::zavofan() {
  const auto users = ZavoFanViewController::init();
  // If the shown controller is not a BaseSquareViewController, the users page opens with whatever
  // lists init gave it. The feed's entries are appended after those.
  if (const auto feed = std::dynamic_pointer_cast<BaseSquareViewController>(selectedViewController())) {
    auto& fans = users->zavofanArray();
    fans.insert(fans.end(), feed->zavofanArray().begin(), feed->zavofanArray().end());
    auto& book = users->addBookArray();
    book.insert(book.end(), feed->addBookArray().begin(), feed->addBookArray().end());
  }
  // Without a navigation controller the users page is made but never shown.
  if (const auto navigation = navigationController()) navigation->pushViewController_animated(users, true);
}
