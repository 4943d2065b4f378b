#pragma once
// What the tests of start-up, the tab bar, the intro pages, sign-in and the
// unread poll share: the app test set-up with a loopback product server, the
// object store and fresh outside-service stand-ins.

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NSNotificationCenter.h"
#include "tests/app/base/AppTestSupport.h"
#include "tests/support/LoopbackServer.h"

class SampleServerProcess;
class UIViewController;
class UINavigationController;

class FrameTest : public AppTest {
 protected:
  FrameTest() = default;
  // With a server that keeps its connections open, as a real one does; the
  // app lets go of them when the test ends.
  explicit FrameTest(LoopbackServer::Connections connections) : server(connections), connections_(connections) {}

  void SetUp() override;
  void TearDown() override;

  static void signIn(const std::string& token = "token-abc", const std::string& userId = "1");
  // Answers the first page every tab screen loads as it appears with an
  // empty one, for tests of the frame around them.
  void answerTabPagesEmpty();
  // Starts the built sample server, puts it in force for the app and signs
  // the app in with the server's own session for `account`; answers the
  // session's token. `serverArguments` go to the server (e.g.
  // --manual-clock). Wrap in ASSERT_NO_FATAL_FAILURE: a failure ends the test.
  void serveSignedIn(SampleServerProcess& sampleServer, std::string* token = nullptr,
                     const std::string& account = "13800000001", const std::string& password = "sample1",
                     const std::vector<std::string>& serverArguments = {});
  // Signs the app in with a new session of the running sample server's for
  // `account` (what a sign-in stores); answers the session's token. Wrap in
  // ASSERT_NO_FATAL_FAILURE: a failure ends the test.
  static void signInWithSession(const SampleServerProcess& sampleServer, std::string* token = nullptr,
                                const std::string& account = "13800000001", const std::string& password = "sample1");
  // The notifications of that name posted since the test began.
  std::vector<NSNotification> posted(const std::string& name);
  // The screen on top of a window's root navigation stack.
  static std::shared_ptr<UIViewController> topScreen(const std::shared_ptr<UIWindow>& window);

  LoopbackServer server;

 private:
  LoopbackServer::Connections connections_ = LoopbackServer::Connections::OneRequestEach;
  std::vector<NSNotification> recorded_;
};
