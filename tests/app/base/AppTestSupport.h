#pragma once
// Set-up shared by the tests of the server-call layer, the data objects and
// storage: the manual clock, a fresh application with a key window, a data
// root of its own, and readers for the toasts on the window. A test fails
// when the app posts a call the catalogue of server calls does not know
// (ServerCallCatalogue), so a new call cannot go out unclassified.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/UIWindow.h"
#include "tests/platform/foundation/TempFolder.h"
#include "tests/support/Patience.h"

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A key window the size of the screen.
  std::shared_ptr<UIWindow> showKeyWindow();
  // The texts of the toast boxes on the window, bottom to top.
  static std::vector<std::string> toastTexts(const std::shared_ptr<UIWindow>& window);
  // Runs what is queued now, so a second callback of a request would show.
  static void settle() { RunLoopTesting::runUntilIdle(); }
  // Pumps until every request in flight has been answered and its callback
  // has run (a callback that sends another request is waited for too), then
  // runs what that queued (transitions, callbacks). A reply that never comes
  // fails the test. Requests a test holds out on purpose (HoldingReplies)
  // are not waited for.
  static void waitForReplies();

  // How many requests tests hold out now (HoldingReplies).
  static std::size_t repliesHeldOut();

  // While it lives, `count` more requests are held out by the test (their
  // replies held at a gate until it releases them), so that screens opened
  // meanwhile can be waited for.
  class HoldingReplies {
   public:
    explicit HoldingReplies(std::size_t count = 1);
    ~HoldingReplies();
    HoldingReplies(const HoldingReplies&) = delete;
    HoldingReplies& operator=(const HoldingReplies&) = delete;

   private:
    std::size_t count_;
  };

  std::unique_ptr<ScopedDataRoot> dataRoot_;
  // Set by tests of the generic request machinery, which post made-up calls.
  bool postsMadeUpCalls_ = false;

 private:
  std::size_t unlistedCallsAtStart_ = 0;
};
