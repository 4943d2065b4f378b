#include "tests/app/base/AppTestSupport.h"

#include "app/base/storage/EncryptedPreferences.h"
#include "app/publishing/PendingWork.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"

void AppTest::SetUp() {
  setMainThreadToCurrent();
  Clock::useManualClock();
  UIApplication::sharedApplication().resetForTesting();
  UIScreen::mainScreen().resetForTesting();
  UIView::setAnimationsEnabled(true);
  PendingWork::resetForTesting();
  dataRoot_ = std::make_unique<ScopedDataRoot>();
  EncryptedPreferences::setKeyPhrase(Settings::shared().keyPhrase);
}

void AppTest::TearDown() {
  RunLoopTesting::reset();
  PendingWork::resetForTesting();
  UIApplication::sharedApplication().resetForTesting();
  UIApplication::sharedApplication().setNetworkActivityIndicatorVisible(false);
  dataRoot_.reset();
  Clock::useSystemClock();
}

std::shared_ptr<UIWindow> AppTest::showKeyWindow() {
  auto window = UIWindow::initWithFrame(UIScreen::mainScreen().bounds());
  window->makeKeyAndVisible();
  return window;
}

std::vector<std::string> AppTest::toastTexts(const std::shared_ptr<UIWindow>& window) {
  std::vector<std::string> texts;
  for (const auto& box : window->subviews()) {
    if (box->subviews().size() != 1) continue;
    if (const auto label = std::dynamic_pointer_cast<UILabel>(box->subviews().front())) texts.push_back(label->text());
  }
  return texts;
}
