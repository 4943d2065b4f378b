// Toolbars share the room left among flexible spaces; items keep their own widths.

#include "UITestSupport.h"
#include "platform/ui/Finger.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIToolbar.h"

namespace {

class ToolbarTest : public UITest {};

// Flexible items take only what the fixed items leave; items with a set or system width keep it.
TEST_F(ToolbarTest, FlexibleSpacesShareTheRoomLeft) {
  auto window = showWindow();
  auto bar = std::make_shared<UIToolbar>(CGRectMake(0, 524, 320, 44));
  window->addSubview(bar);
  int sent = 0;
  // Each call makes a new flexible item, so the bar holds two separate spaces.
  auto flexible = [] {
    return UIBarButtonItem::initWithBarButtonSystemItem_target_action(UIBarButtonSystemItem::FlexibleSpace, nullptr, "",
                                                                      nullptr);
  };
  auto camera = UIBarButtonItem::initWithBarButtonSystemItem_target_action(UIBarButtonSystemItem::Camera, nullptr,
                                                                           "camera", nullptr);
  auto send = UIBarButtonItem::initWithTitle_style_target_action("发送", UIBarButtonItemStyle::Done, nullptr, "send",
                                                                 [&](UIBarButtonItem&) { ++sent; });
  send->setWidth(60);
  // Camera, space, 发送, space: the room left is divided between the two spaces.
  bar->setItems({camera, flexible(), send, flexible()});
  EXPECT_EQ(CGRectMake(8, 0, 44, 44), camera->view()->frame());
  // 152 is camera's end at 8 + 44 = 52 plus the first space's 100; that equals 200 points shared
  // by two spaces when each edge keeps 8 (320 - 16 - 44 - 60 = 200).
  EXPECT_EQ(CGRectMake(52 + 100, 0, 60, 44), send->view()->frame());
  EXPECT_NE(std::string::npos, ScreenDump::describe(window).find("UIBarButtonItem (8,0,44,44) system=camera"));
  // Found by its title; the tap runs the send action once.
  EXPECT_TRUE(Finger::tap("发送"));
  EXPECT_EQ(1, sent);
}

}  // namespace
