/*
 * Builds the fixture shared by the tests derived from WorksTest, on top of FrameTest. SetUp signs
 * in user 1 and shows a key window rooted at a navigation stack. It makes a WorksTestDelegate that
 * holds that window the application delegate. TearDown fails the test for every UI fault that
 * nobody took. The helpers build loopback server replies, push screens or pull lists and then wait
 * for the answers, and read back which fields the recorded requests carried.
 */
#include "tests/app/works/WorksTestSupport.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIFaults.h"
#include "platform/ui/UIWindow.h"

void WorksTest::SetUp() {
  FrameTest::SetUp();
  // Collecting starts before sign-in and window set-up, so any faults they raise are also reported
  // in TearDown.
  UIFaults::setCollecting(true);
  signIn(kToken, kUserId);
  delegate = std::make_shared<WorksTestDelegate>();
  window = showKeyWindow();
  // The delegate must hold the window before it is installed, since its window() just returns this
  // field.
  delegate->window_ = window;
  navigation = UINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
  window->setRootViewController(navigation);
  UIApplication::sharedApplication().setDelegate(delegate);
  // Lets the work queued by sign-in and the new root controller settle before a test body starts.
  RunLoopTesting::runUntilIdle();
}

void WorksTest::TearDown() {
  // UIFaults::take empties the collected list, so faults a test already took do not fail it here.
  for (const auto& fault : UIFaults::take()) {
    ADD_FAILURE() << "unexpected fault " << fault.kind << ": " << fault.message;
  }
  UIFaults::setCollecting(false);
  FrameTest::TearDown();
}

WorksTest::Reply WorksTest::success(const Value& data, const std::string& info) {
  return Reply::json({{"status", 1}, {"info", info}, {"data", data}});
}

WorksTest::Reply WorksTest::refusal(const std::string& errorInfo) {
  return Reply::json({{"status", 0}, {"error_info", errorInfo}});
}

Value WorksTest::person(const std::string& userId, const std::string& name, bool followed, bool follows) {
  return {{"user_id", userId},
          {"user_name", name},
          {"descr", name + "的简介"},
          {"user_avatar", "/avatar/" + userId + ".jpg"},
          {"is_followed", followed ? 1 : 0},
          {"is_follow", follows ? 1 : 0}};
}

void WorksTest::push(const std::shared_ptr<UIViewController>& screen) {
  // Not animated, so the screen is on top at once and waitForReplies can answer its first
  // requests.
  navigation->pushViewController_animated(screen, false);
  waitForReplies();
}

void WorksTest::pullDown(UIScrollView& list) {
  // ASSERT_TRUE inside a helper returns only from the helper, so no wait happens when the pull
  // could not start.
  ASSERT_TRUE(Refresh::pullDown(list));
  waitForReplies();
}

void WorksTest::pullUp(UIScrollView& list) {
  ASSERT_TRUE(Refresh::pullUp(list));
  waitForReplies();
}

std::vector<std::string> WorksTest::sent(const std::string& mod, const std::string& act,
                                         const std::string& field) const {
  std::vector<std::string> values;
  for (const auto& request : server.requests(mod, act)) {
    // Keeps one entry per request so counts and order stay visible; a request without the field
    // yields "(none)".
    values.push_back(request.hasField(field) ? request.field(field) : "(none)");
  }
  return values;
}

std::map<std::string, std::string> WorksTest::lastFields(const std::string& mod, const std::string& act) const {
  const auto requests = server.requests(mod, act);
  // No request to (mod, act) gives an empty map rather than a failure.
  if (requests.empty()) return {};
  std::map<std::string, std::string> fields;
  for (const auto& [key, value] : requests.back().fields) fields.emplace(key, value);
  return fields;
}
