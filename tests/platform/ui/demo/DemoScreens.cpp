/*
 * Builds the demo app as a navigation stack with the welcome screen at its root. The welcome
 * screen's login button pushes a fresh tab controller, and that controller fills its two tabs only
 * when its own view loads. The feed tab's delete button opens an alert that has the feed screen as
 * its delegate, and the alert's answer updates the status label. Titles, tab images and badges are
 * set in constructors, so they exist before any view loads. Views are built in viewDidLoad, where
 * shared_from_this can reach the screen.
 */
#include "DemoScreens.h"

#include "platform/image/UIImage.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITabBarItem.h"

namespace {

// Returns the label so that a caller can keep it, as FeedScreen does with status_.
std::shared_ptr<UILabel> addLabel(const std::shared_ptr<UIView>& parent, const std::string& text, const CGRect& frame) {
  auto label = UILabel::initWithFrame(frame);
  label->setText(text);
  parent->addSubview(label);
  return label;
}

std::shared_ptr<UIButton> addButton(const std::shared_ptr<UIView>& parent, const std::string& title,
                                    const CGRect& frame) {
  // A custom-type button whose title is set for the normal state only.
  auto button = UIButton::buttonWithType(UIButtonType::Custom);
  button->setFrame(frame);
  button->setTitle_forState(title, UIControlStateNormal);
  parent->addSubview(button);
  return button;
}

class FeedScreen : public UIViewController, public UIAlertViewDelegate {
 public:
  // Set in the constructor so that the tab bar can show the title and images before this screen's
  // view ever loads.
  FeedScreen() {
    setTitle("广场");
    tabBarItem()->setImage(UIImage::imageNamed("tab_square"));
    tabBarItem()->setSelectedImage(UIImage::imageNamed("tab_square_sel"));
  }

  void viewDidLoad() override {
    view()->setBackgroundColor(UIColor::whiteColor());
    status_ = addLabel(view(), "1 件作品", CGRectMake(20, 80, 280, 30));
    auto remove = addButton(view(), "删除", CGRectMake(20, 130, 80, 44));
    // viewDidLoad runs after a shared_ptr owns the screen, so shared_from_this works here. The
    // cast gives access to the private askToDelete. The action captures only a weak pointer, so it
    // does not keep the screen alive, and a tap after the screen is gone does nothing.
    std::weak_ptr<FeedScreen> weakSelf = std::static_pointer_cast<FeedScreen>(shared_from_this());
    remove->addTarget_action_forControlEvents(shared_from_this(), "askToDelete", UIControlEventTouchUpInside,
                                              [weakSelf](UIControl&) {
                                                if (auto self = weakSelf.lock()) self->askToDelete();
                                              });
  }

  // Only index 1 changes the label; any other index leaves it as it was.
  void alertView_clickedButtonAtIndex(UIAlertView&, NSInteger index) override {
    if (index == 1) status_->setText("已删除");
  }

 private:
  void askToDelete() {
    // Passes this screen as the alert's delegate, with "取消" as the cancel title and a single other
    // button.
    auto alert = UIAlertView::initWithTitle_message_delegate_cancelButtonTitle_otherButtonTitles(
        "确认删除？", "", std::static_pointer_cast<FeedScreen>(shared_from_this()), "取消", {"确定"});
    alert->show();
  }

  std::shared_ptr<UILabel> status_;
};

class MessagesScreen : public UIViewController {
 public:
  MessagesScreen() {
    setTitle("消息");
    tabBarItem()->setImage(UIImage::imageNamed("tab_message"));
    // The badge is set in the constructor, so it shows before the messages tab is ever opened.
    tabBarItem()->setBadgeValue("3");
  }
  void viewDidLoad() override { addLabel(view(), "暂无消息", CGRectMake(20, 80, 280, 30)); }
};

class HomeTabs : public UITabBarController {
 public:
  // The tab controller is what gets pushed onto the navigation stack, so its own navigation item
  // carries the title.
  HomeTabs() { navigationItem()->setTitle("首页"); }
  void viewDidLoad() override {
    // Both tab screens are created when the view loads, so each pushed HomeTabs gets its own fresh
    // pair.
    setViewControllers({std::make_shared<FeedScreen>(), std::make_shared<MessagesScreen>()});
  }
};

class WelcomeScreen : public UIViewController {
 public:
  WelcomeScreen() { setTitle("欢迎"); }

  void viewDidLoad() override {
    view()->setBackgroundColor(UIColor::whiteColor());
    addLabel(view(), "年轻摄影师的社区", CGRectMake(20, 120, 280, 30));
    auto login = addButton(view(), "登录", CGRectMake(20, 300, 280, 44));
    std::weak_ptr<UIViewController> weakSelf = shared_from_this();
    login->addTarget_action_forControlEvents(shared_from_this(), "login", UIControlEventTouchUpInside,
                                             [weakSelf](UIControl&) {
                                               // Pushes only if the screen is still alive and
                                               // inside a navigation stack; otherwise the tap is
                                               // ignored.
                                               auto self = weakSelf.lock();
                                               if (self && self->navigationController())
                                                 self->navigationController()->pushViewController_animated(
                                                     std::make_shared<HomeTabs>(), true);
                                             });
  }
};

}  // namespace

// Each call builds a new, independent stack.
std::shared_ptr<UINavigationController> makeDemoApp() {
  return UINavigationController::initWithRootViewController(std::make_shared<WelcomeScreen>());
}
