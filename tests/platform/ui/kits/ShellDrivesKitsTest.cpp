// The device shell reaches the kits by the texts they show: a menu item, a
// share-sheet entry and a photo of the picker are each chosen with "tap"; the
// menu, the sheet and a modal view are listed as panels and answered with
// "alert N".

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../UITestSupport.h"
#include "platform/image/ImageRepresentation.h"
#include "platform/ui/BlurModalView.h"
#include "platform/ui/DeviceShell.h"
#include "platform/ui/PopMenu.h"
#include "platform/ui/UIActivityViewController.h"
#include "platform/ui/UIImagePickerController.h"

namespace fs = std::filesystem;

namespace {

// Fixture that drives the device shell with a script string and returns its transcript; each play
// call builds a new shell, so commands in one call never carry into the next.
class ShellDrivesKitsTest : public UITest {
 protected:
  // Feeds every line of script to a DeviceShell that reads from an in-memory stream, runs it to
  // the end and returns all it wrote; the tests then search that text, where a line starting with
  // "! " counts as a failed command.
  std::string play(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out;
    DeviceShell shell(in, out, false);
    shell.run();
    return out.str();
  }
};

// Share-sheet activity whose type and title are the same given text, so the shell can find it by
// what it shows; it accepts any items, and when performed it logs "perform <title>" and reports
// success at once.
class TitledActivity : public UIActivity {
 public:
  TitledActivity(std::string title, CallLog log) : title_(std::move(title)), log_(std::move(log)) {}
  std::string activityType() const override { return title_; }
  std::string activityTitle() const override { return title_; }
  bool canPerformWithActivityItems(const std::vector<Value>&) override { return true; }
  void performActivity() override {
    log_->push_back("perform " + title_);
    activityDidFinish(true);
  }

 private:
  std::string title_;
  CallLog log_;
};

// Picker delegate that logs the width of the picked image, e.g. "picked 6" for the 6-by-4 PNG
// written below, and dismisses the picker itself; the later check that nothing is left presented
// depends on that dismissal.
struct PickerLog : UIImagePickerControllerDelegate {
  CallLog log;
  void imagePickerController_didFinishPickingMediaWithInfo(UIImagePickerController& picker,
                                                           const UIImagePickerMediaInfo& info) override {
    log->push_back("picked " + std::to_string(CGImageGetWidth(info.originalImage->CGImage())));
    picker.dismissViewControllerAnimated_completion(true);
  }
};

// Within one window a menu item, a share-sheet entry and a photo are chosen in turn by their
// visible text, and the shared log must end with exactly those three entries in that order.
TEST_F(ShellDrivesKitsTest, MenuSheetAndPickerAreChosenByTheirTexts) {
  auto root = std::make_shared<UIViewController>();
  auto window = showWindow(root);
  auto log = newLog();

  auto menu = PopMenu::initWithFrame_items(
      root->view()->bounds(), {MenuItem::initWithTitle_iconName_glowColor_index("微博", "weibo", UIColor::redColor(), 0),
                               MenuItem::initWithTitle_iconName_glowColor_index("举报", "accuse", UIColor::grayColor(), 1)});
  // The callback captures by reference, which holds because it can only run during the play call
  // below, while log is still alive.
  menu->setDidSelectedItemCompletion(
      [&](const std::shared_ptr<MenuItem>& item, NSInteger index) { log->push_back("menu " + item->title() + " " + std::to_string(index)); });
  menu->showMenuAtView(root->view());
  // Output with no "! " marker means the shell found the text and tapped it.
  std::string out = play("tap 举报\n");
  EXPECT_EQ(std::string::npos, out.find("! ")) << out;

  // The sheet gets one empty string as its item; TitledActivity accepts any items, so both of its
  // entries are offered.
  auto sheet = UIActivityViewController::initWithActivityItems_applicationActivities(
      {Value("")}, {std::make_shared<TitledActivity>("返回广场", log), std::make_shared<TitledActivity>("复制链接", log)});
  root->presentViewController_animated_completion(sheet, false);
  out = play("tap 复制链接\n");
  EXPECT_EQ(std::string::npos, out.find("! ")) << out;

  // The process id in the folder name keeps separate test processes from sharing one photo folder.
  const fs::path folder = fs::temp_directory_path() / ("zavo-shell-picker-" + std::to_string(::getpid()));
  fs::create_directories(folder / "Camera Roll");
  // A 6-by-4 RGB image is 6 × 4 × 3 = 72 bytes, all set to 9, then encoded as PNG and saved as
  // Camera Roll/IMG_0001.png, the text the shell taps.
  const Bytes png = UIImagePNGRepresentation(UIImage::imageWithPixels(6, 4, CGPixelFormat::RGB8, Bytes(72, 9)));
  std::ofstream(folder / "Camera Roll" / "IMG_0001.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<long>(png.size()));
  // The library path is cleared and forgetScans is called at the end, so later tests start without
  // this folder.
  PhotoLibraryFolder::setPath(folder.string());
  auto picker = UIImagePickerController::init();
  auto pickerLog = std::make_shared<PickerLog>();
  pickerLog->log = log;
  picker->setDelegate(pickerLog);
  root->presentViewController_animated_completion(picker, false);
  out = play("tap IMG_0001.png\n");
  EXPECT_EQ(std::string::npos, out.find("! ")) << out;
  EXPECT_EQ(nullptr, root->presentedViewController());

  EXPECT_EQ((std::vector<std::string>{"menu 举报 1", "perform 复制链接", "picked 6"}), *log);
  PhotoLibraryFolder::setPath("");
  PhotoLibraryFolder::forgetScans();
  fs::remove_all(folder);
}

// Each case shows one kind of panel, checks that "screen" lists it with its numbered choices, and
// answers it with an alert command; a following "alert 9" must then find no panel, which shows
// that the answer closed it.
TEST_F(ShellDrivesKitsTest, MenuSheetAndModalViewAreListedAsPanelsAndAnsweredByNumber) {
  struct Case {
    const char* name;
    // Shows the panel over `root`, writing what is chosen to `log`.
    std::function<void(const std::shared_ptr<UIViewController>& root, const CallLog& log)> show;
    // Text the "screen" output must contain; for the menu only its first item line is checked.
    std::string listed;
    // Shell command that answers the panel; chosen is the exact log it must leave.
    const char* command;
    std::vector<std::string> chosen;
  };
  const Case cases[] = {
      {"a pop-up menu: its items in order",
       [](const std::shared_ptr<UIViewController>& root, const CallLog& log) {
         auto menu = PopMenu::initWithFrame_items(
             root->view()->bounds(),
             {MenuItem::initWithTitle_iconName_glowColor_index("微博", "weibo", UIColor::redColor(), 0),
              MenuItem::initWithTitle_iconName_glowColor_index("举报", "accuse", UIColor::grayColor(), 1)});
         menu->setDidSelectedItemCompletion([log](const std::shared_ptr<MenuItem>& item, NSInteger index) {
           log->push_back("menu " + item->title() + " " + std::to_string(index));
         });
         menu->showMenuAtView(root->view());
       },
       "PopMenu\n  [0] \"微博\"", "alert 1", {"menu 举报 1"}},
      {"the share sheet: its entries, then 取消",
       [](const std::shared_ptr<UIViewController>& root, const CallLog& log) {
         // The sheet lists its two activities and then 取消 as [2], so "alert 1" performs 复制链接.
         root->presentViewController_animated_completion(
             UIActivityViewController::initWithActivityItems_applicationActivities(
                 {Value("")},
                 {std::make_shared<TitledActivity>("返回广场", log), std::make_shared<TitledActivity>("复制链接", log)}),
             false);
       },
       "UIActivityViewController\n  [0] \"返回广场\"\n  [1] \"复制链接\"\n  [2] \"取消\"\n", "alert 1",
       {"perform 复制链接"}},
      {"a modal view: its close button",
       [](const std::shared_ptr<UIViewController>& root, const CallLog& log) {
         // The modal's only listed choice is its × close button, so "alert 0" runs the default
         // hide block, which logs "closed".
         auto modal = BlurModalView::initWithViewController_view(root, UIView::initWithFrame(CGRectMake(20, 100, 280, 300)));
         modal->setDefaultHideBlock([log] { log->push_back("closed"); });
         modal->show();
       },
       "BlurModalView\n  [0] \"×\"\n", "alert 0", {"closed"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto root = std::make_shared<UIViewController>();
    auto window = showWindow(root);
    auto log = newLog();
    c.show(root, log);
    const std::string listed = play("screen\n");
    EXPECT_NE(listed.find(c.listed), std::string::npos) << listed;
    // Both commands go in one script: the first answers the panel, and the second must report that
    // no alert or panel is showing.
    const std::string out = play(std::string(c.command) + "\nalert 9\n");
    EXPECT_EQ(*log, c.chosen) << out;
    EXPECT_NE(out.find("! no alert or panel is showing"), std::string::npos) << "the panel went with its answer\n" << out;
    // Resets the run loop's testing state before the next case builds its own window.
    RunLoopTesting::reset();
  }
}

}  // namespace
