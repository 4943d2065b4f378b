/*
 * Builds the five view controllers of the main tab bar and returns them in tab order, each with a
 * tab item that has a title and a normal and a selected image looked up by name, plus an image
 * picker in the middle slot whose item is blank.
 */
#include "app/activities/ActivityTimelineViewController.h"
#include "app/base/server/PublicMethod.h"
#include "app/messages/MessageViewController.h"
#include "app/people/PersonalCenterViewController.h"
#include "app/works/SquareTMViewController.h"
#include "platform/ui/UIImagePickerController.h"
#include "platform/ui/UITabBarItem.h"

namespace {

// Sets the screen's tab item; the second image name is the one shown while the tab is selected.
void giveTabItem(UIViewController& screen, const std::string& title, const std::string& image,
                 const std::string& selectedImage) {
  screen.setTabBarItem(UITabBarItem::initWithTitle_image_selectedImage(title, UIImage::imageNamed(image),
                                                                       UIImage::imageNamed(selectedImage)));
}

}  // namespace

std::vector<std::shared_ptr<UIViewController>> PublicMethod::getTabBarArray() {
  const auto square = SquareTMViewController::init();
  giveTabItem(*square, "广场", "square", "squaregreen");
  const auto activities = ActivityTimelineViewController::init();
  giveTabItem(*activities, "活动", "activity", "activityGreen");
  // The raised camera button covers this tab; its screen is never shown.
  const auto placeholder = UIImagePickerController::init();
  placeholder->setTabBarItem(UITabBarItem::initWithTitle_image_selectedImage("", UIImage::init(), UIImage::init()));
  const auto messages = MessageViewController::init();
  giveTabItem(*messages, "消息", "message", "messagegreen");
  const auto me = PersonalCenterViewController::init();
  giveTabItem(*me, "我的", "my", "mygreen");
  // The order here is the tab order: the blank picker is third of five, the middle slot under the
  // raised button.
  return {square, activities, placeholder, messages, me};
}
