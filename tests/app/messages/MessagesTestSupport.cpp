/*
 * Scripted replies and screen steps the message tests share; each step that moves the UI waits for
 * the server's answers before returning, so a test then reads settled screens.
 */
#include "tests/app/messages/MessagesTestSupport.h"

#include "platform/ui/Refresh.h"

MessagesTest::Reply MessagesTest::success(const Value& data) {
  // A reply the app counts as success: status 1 with the payload under "data".
  return Reply::json({{"status", 1}, {"info", ""}, {"data", data}});
}

MessagesTest::Reply MessagesTest::refusal(const std::string& errorInfo) {
  return Reply::json({{"status", 0}, {"error_info", errorInfo}});
}

std::shared_ptr<MessageViewController> MessagesTest::showCentre() {
  auto centre = MessageViewController::init();
  tabs = std::make_shared<UITabBarController>();
  tabs->setViewControllers({std::make_shared<UIViewController>(), centre});
  // Index 1 selects the centre, since the first tab is a bare screen.
  tabs->setSelectedIndex(1);
  push(tabs);
  return centre;
}

void MessagesTest::push(const std::shared_ptr<UIViewController>& screen) {
  navigation->pushViewController_animated(screen, false);
  waitForReplies();
}

void MessagesTest::pullDown(UIScrollView& list) {
  ASSERT_TRUE(Refresh::pullDown(list));
  waitForReplies();
}

void MessagesTest::pullUp(UIScrollView& list) {
  ASSERT_TRUE(Refresh::pullUp(list));
  waitForReplies();
}

std::vector<std::string> MessagesTest::sent(const std::string& mod, const std::string& act,
                                            const std::string& field) const {
  std::vector<std::string> values;
  for (const auto& request : server.requests(mod, act)) {
    // "(none)" stands for a missing field, so each request keeps exactly one entry, in request
    // order.
    values.push_back(request.hasField(field) ? request.field(field) : "(none)");
  }
  return values;
}
