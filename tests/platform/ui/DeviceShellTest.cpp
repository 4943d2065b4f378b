// The device shell plays a script over the demo screens.

#include <sstream>

#include "UITestSupport.h"
#include "demo/DemoScreens.h"
#include "platform/ui/DeviceShell.h"

namespace {

class DeviceShellTest : public UITest {};

TEST_F(DeviceShellTest, AScriptTapsThroughTheDemoScreens) {
  TestImages images({"tab_square", "tab_square_sel", "tab_message"});
  auto window = showWindow(makeDemoApp());
  std::istringstream script(
      "# log in, look at both tabs, delete after the alert, go back\n"
      "tap 登录\n"
      "tab 1\n"
      "tab 0\n"
      "tap 删除\n"
      "tap 登录\n"
      "alert 1\n"
      "tap #99\n"
      "type 你好\n"
      "back\n"
      "wait 0.5\n"
      "fly\n"
      "quit\n"
      "tap 登录\n");
  std::ostringstream out;
  DeviceShell shell(script, out, false);
  EXPECT_EQ(0, shell.run());
  expectMatchesGolden("shell_demo.txt", out.str());
}

TEST_F(DeviceShellTest, WaitMovesTheClock) {
  auto window = showWindow();
  bool fired = false;
  auto timer = NSTimer::scheduledTimerWithTimeInterval_repeats_block(2, false, [&](NSTimer&) { fired = true; });
  std::istringstream script("wait 1.5\n");
  std::ostringstream out;
  DeviceShell shell(script, out, false);
  shell.run();
  EXPECT_FALSE(fired);
  EXPECT_TRUE(shell.execute("wait 0.5"));
  EXPECT_TRUE(fired);
  EXPECT_FALSE(shell.execute("quit"));
}

}  // namespace
