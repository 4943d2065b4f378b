// Alerts and action sheets: button order, the delegate's calls, the registry.

#include <optional>

#include "UITestSupport.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UIActionSheet.h"
#include "platform/ui/UIAlertView.h"

namespace {

class AlertTest : public UITest {};

// One action-sheet layout: the inputs, the expected title order and the expected indices, with -1
// for a button the sheet lacks.
struct SheetCase {
  const char* name;
  std::optional<std::string> cancel;
  std::optional<std::string> destructive;
  std::vector<std::string> others;
  std::vector<std::string> expected;
  NSInteger cancelIndex, destructiveIndex, firstOther;
};

TEST_F(AlertTest, ActionSheetButtonsGoDestructiveOthersCancel) {
  // Titles go destructive first, then the others, then cancel. In "delete", 删除 is at 0, 举报 at 1
  // and 取消 at 2, which gives cancel 2, destructive 0 and firstOther 1. With no other titles,
  // firstOther is -1.
  const SheetCase cases[] = {
      {"camera and library", "取消", std::nullopt, {"拍照", "从手机相册选择"},
       {"拍照", "从手机相册选择", "取消"}, 2, -1, 0},
      {"no camera", "取消", std::nullopt, {"从手机相册选择"}, {"从手机相册选择", "取消"}, 1, -1, 0},
      {"delete", "取消", "删除", {"举报"}, {"删除", "举报", "取消"}, 2, 0, 1},
      {"only destructive", std::nullopt, "删除", {}, {"删除"}, -1, 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto sheet = UIActionSheet::initWithTitle_delegate_cancelButtonTitle_destructiveButtonTitle_otherButtonTitles(
        "", nullptr, c.cancel, c.destructive, c.others);
    EXPECT_EQ(c.expected, sheet->buttonTitles());
    EXPECT_EQ(c.cancelIndex, sheet->cancelButtonIndex());
    EXPECT_EQ(c.destructiveIndex, sheet->destructiveButtonIndex());
    EXPECT_EQ(c.firstOther, sheet->firstOtherButtonIndex());
  }
}

// Each delegate call is logged as text, so one vector comparison checks order and arguments;
// didDismiss also logs whether the alert is still visible.
struct Listener : UIAlertViewDelegate {
  std::vector<std::string> calls;
  void alertView_clickedButtonAtIndex(UIAlertView& a, NSInteger i) override {
    calls.push_back("clicked " + std::to_string(i) + " tag " + std::to_string(a.tag()));
  }
  void alertView_willDismissWithButtonIndex(UIAlertView&, NSInteger i) override {
    calls.push_back("willDismiss " + std::to_string(i));
  }
  void alertView_didDismissWithButtonIndex(UIAlertView& a, NSInteger i) override {
    calls.push_back("didDismiss " + std::to_string(i) + (a.isVisible() ? " visible" : " gone"));
  }
};

TEST_F(AlertTest, APressReachesTheDelegateAndEndsTheAlert) {
  auto window = showWindow();
  auto listener = std::make_shared<Listener>();
  auto alert = UIAlertView::initWithTitle_message_delegate_cancelButtonTitle_otherButtonTitles(
      "发现新版本", "", listener, "忽略该版本", {"确定"});
  alert->setTag(1000);
  // On an alert the cancel button comes first, at index 0, ahead of the other titles.
  EXPECT_EQ(0, alert->cancelButtonIndex());
  EXPECT_EQ(1, alert->firstOtherButtonIndex());
  alert->show();
  EXPECT_EQ(alert, ModalAlert::topAlert());

  // While the alert is up, taps on the screen and on a button of the window beneath it fail.
  EXPECT_FALSE(Finger::tap(CGPointMake(10, 10))) << "the screen under an alert takes no touches";
  EXPECT_FALSE(Finger::tap("登录"));
  ASSERT_TRUE(Finger::tap("确定"));
  // The press reports click, willDismiss and didDismiss in that order, and by didDismiss the alert
  // is no longer visible.
  EXPECT_EQ((std::vector<std::string>{"clicked 1 tag 1000", "willDismiss 1", "didDismiss 1 gone"}), listener->calls);
  EXPECT_TRUE(ModalAlert::visibleAlerts().empty());
  EXPECT_FALSE(alert->tapButtonAtIndex(0)) << "a dismissed alert takes no presses";

  listener->calls.clear();
  alert->show();
  // Dismissing by code sends both dismiss calls but no click.
  alert->dismissWithClickedButtonIndex_animated(0, true);
  EXPECT_EQ((std::vector<std::string>{"willDismiss 0", "didDismiss 0 gone"}), listener->calls)
      << "dismissing by code reports no click";
}

TEST_F(AlertTest, TheNewestAlertIsOnTopAndAGoneDelegateIsSkipped) {
  auto first = UIAlertView::initWithTitle_message_delegate_cancelButtonTitle_otherButtonTitles("一", "", nullptr,
                                                                                                "好", {});
  auto listener = std::make_shared<Listener>();
  auto second = UIAlertView::initWithTitle_message_delegate_cancelButtonTitle_otherButtonTitles("二", "", listener,
                                                                                                 "好", {});
  first->show();
  second->show();
  // The only strong reference to the listener is dropped, yet pressing second's button must still
  // succeed.
  listener.reset();
  EXPECT_EQ(second, ModalAlert::topAlert());
  // Index 0 is second's only button; pressing it removes second and leaves first on top.
  EXPECT_TRUE(Finger::tapAlertButton(0));
  EXPECT_EQ(first, ModalAlert::topAlert());
  // first has a single button, so index 3 matches nothing and nothing is pressed.
  EXPECT_FALSE(Finger::tapAlertButton(3));
  EXPECT_TRUE(Finger::tapAlertButton("好"));
  EXPECT_EQ(nullptr, ModalAlert::topAlert());
}

}  // namespace
