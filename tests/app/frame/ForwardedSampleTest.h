#pragma once
// Screens against the sample server, reached through the loopback server: a
// test scripts the replies it wants to change (a refusal, a lost reply, one
// more page) and every other call, and the pictures, are the sample
// server's own. A finger drives the screens: taps, tabs, pull-downs.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/frame/ZavoTabBarController.h"
#include "platform/net/HTTPRequestManager.h"
#include "platform/ui/Finger.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/UIWindow.h"
#include "tests/app/base/server/SampleServerProcess.h"
#include "tests/app/people/PeopleTestSupport.h"

class ForwardedSampleTest : public PeopleTest {
 protected:
  void SetUp() override {
    PeopleTest::SetUp();
    std::string error;
    ASSERT_TRUE(sampleServer.start(&error, sampleServerArguments())) << error;
    server.reset();
    Settings settings = sampleServer.settings();
    origin = settings.serverAddress.substr(0, settings.serverAddress.rfind("/index.php"));
    server.forwardUnscriptedTo(origin);
    settings.serverAddress = server.baseAddress();
    settings.dataRoot = dataRoot_->path();
    Settings::set(settings);
    navigation->setNavigationBarHidden(false);
  }
  // What the sample server is started with besides its port and folder.
  virtual std::vector<std::string> sampleServerArguments() const { return {}; }

  void TearDown() override {
    HTTPRequestManager::shutdownNetworking();
    PeopleTest::TearDown();
  }

  // Signs in as sample user `account` (13800000001 / sample1, ...).
  void signInAs(int account) {
    ASSERT_NO_FATAL_FAILURE(signInWithSession(
        sampleServer, nullptr, "138000000" + std::string(account < 10 ? "0" : "") + std::to_string(account),
        "sample" + std::to_string(account)));
  }
  // The replies and the second of animations and pictures that follow.
  void settle() {
    waitForRequestChain();
    RunLoopTesting::advance(1);
    waitForRequestChain();
    settleLayout();
  }
  void show(const std::shared_ptr<UIViewController>& screen) {
    navigation->pushViewController_animated(screen, true);
    settle();
  }
  void tapText(const std::string& text) {
    ASSERT_TRUE(Finger::tap(text)) << text << ": " << Finger::lastError() << "\n" << ScreenDump::describe(window);
    settle();
  }
  void tapButton(const std::shared_ptr<UIView>& button) {
    ASSERT_TRUE(button);
    ASSERT_TRUE(Finger::tap(button)) << Finger::lastError() << "\n" << ScreenDump::describe(window);
    settle();
  }
  // The tab bar, then the tab showing `tab` (and the segment `page`).
  void tabs(const char* tab, const char* page = nullptr) {
    show(ZavoTabBarController::init());
    tapText(tab);
    if (page) tapText(page);
  }
  void closeAll() {
    if (navigation->presentedViewController()) navigation->dismissViewControllerAnimated_completion(false);
    navigation->popToRootViewControllerAnimated(false);
    settle();
  }

  SampleServerProcess sampleServer;
  // The sample server's address, without index.php.
  std::string origin;
};
