#include "tests/app/account/AccountTestSupport.h"

#include "app/base/util/Alert.h"
#include "platform/ui/UIFaults.h"
#include "platform/ui/UIImagePickerController.h"
#include "platform/ui/UITextInputMode.h"
#include "platform/ui/UIWindow.h"

void AccountTest::SetUp() {
  FrameTest::SetUp();
  UIFaults::setCollecting(true);
  window = showKeyWindow();
  navigation = UINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
  window->setRootViewController(navigation);
  RunLoopTesting::runUntilIdle();
}

void AccountTest::TearDown() {
  for (const auto& fault : UIFaults::take())
    ADD_FAILURE() << "unexpected fault " << fault.kind << ": " << fault.message;
  UIFaults::setCollecting(false);
  UITextInputMode::resetForTesting();
  UIImagePickerController::resetForTesting();
  FrameTest::TearDown();
}

void AccountTest::open(const std::shared_ptr<UIViewController>& screen) {
  navigation->pushViewController_animated(screen, false);
  RunLoopTesting::runUntilIdle();
}

void AccountTest::letToastsGo() { RunLoopTesting::advance(Alert::kFadeDuration); }
