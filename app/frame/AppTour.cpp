/*
 * Plays a scripted walk through the app by feeding commands to an AppShell that reads an empty
 * input and prints into the given stream. Each Step pairs a printed comment with two functions.
 * Its command is built only when the step runs, so a tap can name a view on the screen the earlier
 * steps produced. Its check answers a problem text, or nullopt when all is well. run launches the
 * application, settles once, then prints, executes and checks the steps in order. The Tour keeps
 * the badges first seen on the tab bar so the later poll step can compare against them.
 */
#include "app/frame/AppTour.h"

#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/account/LoginViewController.h"
#include "app/account/TypeTextField.h"
#include "app/frame/AppDelegate.h"
#include "app/frame/AppShell.h"
#include "app/frame/ProloguePageViewController.h"
#include "app/frame/ZavoTabBarController.h"
#include "app/frame/views/GreenColorButton.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIPageControl.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITabBarItem.h"
#include "platform/ui/UIWindow.h"

namespace {

using Problem = std::optional<std::string>;

// command runs after the previous step has been executed, and check runs right after this step's
// command.
struct Step {
  std::string comment;
  std::function<std::string()> command;
  std::function<Problem()> check;
};

class Tour {
 public:
  explicit Tour(std::shared_ptr<AppDelegate> app) : app_(std::move(app)) {}

  // The lambdas capture this, so the steps must not outlive the Tour; run keeps both alive through
  // the whole loop.
  std::vector<Step> steps() {
    return {
        {"launch without a stored token: the intro pages", [] { return std::string("screen"); },
         [this] { return slogan("拍摄漂亮的照片"); }},
        {"page to the second cover", [] { return std::string("scroll 320"); },
         [this] { return slogan("分享精彩的生活"); }},
        {"sign in", [] { return std::string("tap 登录"); },
         [this]() -> Problem {
           if (!login()) return "the login screen is not on top";
           return std::nullopt;
         }},
        {"the account", [] { return "type " + std::string(AppTour::kAccount); },
         [this]() -> Problem {
           auto screen = login();
           if (!screen || !screen->account() || screen->account()->text() != AppTour::kAccount)
             return "the account field does not hold the account";
           return std::nullopt;
         }},
        {"the password field", [this] { return tapCommand(login() ? login()->password() : nullptr); },
         [this]() -> Problem {
           // When no login screen was on top, the tap command was built from a null view and this
           // check fails as well.
           auto screen = login();
           if (!screen || !screen->password() || !screen->password()->isFirstResponder())
             return "the password field is not being edited";
           return std::nullopt;
         }},
        {"the password", [] { return "type " + std::string(AppTour::kPassword); },
         [this]() -> Problem {
           auto screen = login();
           if (!screen || !screen->password() || screen->password()->text() != AppTour::kPassword)
             return "the password field does not hold the password";
           return std::nullopt;
         }},
        {"the login button: the tab bar comes with the unread badges",
         [this] { return tapCommand(login() ? login()->loginButton() : nullptr); },
         [this] { return badged(); }},
        // Nothing new happened in between, so the counters read the same.
        {"ten seconds later the unread counters are polled again", [] { return std::string("wait 10"); },
         [this]() -> Problem {
           // badged calls noteBadges again, which keeps the login step's badges because
           // firstBadges_ is already set. The comparison is between those and the badges now.
           if (auto problem = badged()) return problem;
           if (firstBadges_ != badges()) return "the badges changed with nothing new to count";
           return std::nullopt;
         }},
    };
  }

  // The badges when the tab bar first showed them.
  void noteBadges() {
    // Only the first call records; later calls leave firstBadges_ unchanged.
    if (!firstBadges_) firstBadges_ = badges();
  }

 private:
  // Null while the delegate has no navigation controller.
  std::shared_ptr<UIViewController> top() const {
    auto nav = app_->navigationController();
    return nav ? nav->topViewController() : nullptr;
  }

  std::shared_ptr<LoginViewController> login() const { return std::dynamic_pointer_cast<LoginViewController>(top()); }

  Problem slogan(const std::string& expected) const {
    auto intro = std::dynamic_pointer_cast<ProloguePageViewController>(top());
    if (!intro) return "the intro pages are not on top";
    if (intro->content()->text() != expected) return "the slogan reads \"" + intro->content()->text() + "\"";
    return std::nullopt;
  }

  std::optional<std::pair<std::string, std::string>> badges() const {
    auto tabs = std::dynamic_pointer_cast<ZavoTabBarController>(top());
    // Needs items up to MeTab. A missing badge value reads as the empty string, giving the pair
    // (Messages badge, Me badge).
    if (!tabs || tabs->tabBar()->items().size() <= ZavoTabBarController::MeTab) return std::nullopt;
    const auto& items = tabs->tabBar()->items();
    return std::make_pair(items[ZavoTabBarController::MessagesTab]->badgeValue().value_or(""),
                          items[ZavoTabBarController::MeTab]->badgeValue().value_or(""));
  }

  Problem badged() {
    const auto now = badges();
    if (!now) return "the tab bar is not on top";
    // Passes when either tab shows a badge.
    if (now->first.empty() && now->second.empty()) return "no unread badges";
    noteBadges();
    return std::nullopt;
  }

  // "tap #N" for the view's place in the screen dump.
  static std::string tapCommand(const std::shared_ptr<UIView>& view) {
    // Matches the view by pointer identity against the key window's dump and uses that entry's
    // index.
    for (const auto& entry : ScreenDump::entries(UIApplication::sharedApplication().keyWindow())) {
      if (entry.view == view) return "tap #" + std::to_string(entry.index);
    }
    return "screen";
  }

  std::shared_ptr<AppDelegate> app_;
  std::optional<std::pair<std::string, std::string>> firstBadges_;
};

}  // namespace

namespace AppTour {

int run(const std::shared_ptr<AppDelegate>& delegate, std::ostream& out, double replyWaitSeconds) {
  auto& application = UIApplication::sharedApplication();
  application.setDelegate(delegate);
  // Launches with no options, as a plain start would.
  application.launchWithOptions(nullptr);
  std::istringstream noInput;
  AppShell shell(noInput, out, false);
  shell.setReplyWaitSeconds(replyWaitSeconds);
  // Settles once so the launch screen is in place before the first step's check.
  shell.settle();

  Tour tour(delegate);
  int status = 0;
  for (const Step& step : tour.steps()) {
    out << "# " << step.comment << "\n";
    const std::string command = step.command();
    out << "> " << command << "\n";
    shell.execute(command);
    // The first failing check sets status 1 and ends the loop; the remaining steps are neither
    // printed nor run.
    if (const Problem problem = step.check()) {
      out << "! tour: " << *problem << "\n";
      status = 1;
      break;
    }
  }
  out << (status == 0 ? "tour finished\n" : "tour failed\n") << std::flush;
  // The application is terminated on both outcomes before the status is returned.
  application.terminate();
  return status;
}

}  // namespace AppTour
