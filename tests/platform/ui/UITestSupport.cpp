/*
 * Sets up the state every UI test shares: SetUp points the main thread at the current one,
 * switches to a manual clock, resets the application, screen, device, keyboard, input mode and
 * progress HUD, and starts collecting UI faults; TearDown fails the test for any fault still
 * collected, then resets and restores the system clock. showWindow gives a key window the size of
 * the screen, expectMatchesGolden compares text with a file under the golden folder, and
 * TestImages provides placeholder images as the image bundle for its lifetime.
 */
#include "UITestSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/foundation/NSBundle.h"
#include "platform/image/ImageRepresentation.h"
#include "platform/image/ResourceImages.h"
#include "platform/image/UIImage.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIFaults.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UITextInputMode.h"
#include "tests/support/BuildPaths.h"

void UITest::SetUp() {
  setMainThreadToCurrent();
  // With the manual clock, time moves only when a test advances it, so animations and timers run
  // at the moments the test chooses.
  Clock::useManualClock();
  UIApplication::sharedApplication().resetForTesting();
  UIScreen::mainScreen().resetForTesting();
  UIDevice::currentDevice().resetForTesting();
  UIView::setAnimationsEnabled(true);
  UIKeyboard::shared().resetForTesting();
  UITextInputMode::resetForTesting();
  ProgressHUD::resetForTesting();
  // A fault a test did not take (UIFaults::take) fails it.
  UIFaults::setCollecting(true);
}

void UITest::TearDown() {
  // Faults a test took with UIFaults::take are no longer here; everything left fails the test, and
  // is read before collecting stops.
  for (const auto& f : UIFaults::take()) ADD_FAILURE() << "unexpected fault " << f.kind << ": " << f.message;
  UIFaults::setCollecting(false);
  UIApplication::sharedApplication().resetForTesting();
  RunLoopTesting::reset();
  // The system clock comes back last, after the run loop is reset.
  Clock::useSystemClock();
}

std::shared_ptr<UIWindow> UITest::showWindow(const std::shared_ptr<UIViewController>& root) {
  auto window = UIWindow::initWithFrame(UIScreen::mainScreen().bounds());
  window->makeKeyAndVisible();
  // The root is optional; without one the window stays empty and tests add views to it directly.
  if (root) window->setRootViewController(root);
  return window;
}

void expectMatchesGolden(const std::string& name, const std::string& actual) {
  const std::filesystem::path path = std::filesystem::path(BuildPaths::sourceRoot()) / "tests/platform/ui/golden" / name;
  // With the variable set to "1", the actual text is written as the new golden file and nothing is
  // compared, so the test passes.
  if (const char* update = std::getenv("ZAVO_UPDATE_GOLDEN"); update && std::string(update) == "1") {
    std::ofstream(path, std::ios::binary) << actual;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  // ASSERT_TRUE here returns from this function only, skipping the comparison when the file is
  // missing.
  ASSERT_TRUE(in) << "missing golden file " << path << " (run with ZAVO_UPDATE_GOLDEN=1 to write it)";
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(expected.str(), actual) << "golden file " << path;
}

TestImages::TestImages(const std::vector<std::string>& names) {
  // The process id and a rand value go into the name so that test processes running at the same
  // time do not share one folder.
  folder_ = (std::filesystem::temp_directory_path() /
             ("zavo-ui-images-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand())))
                .string();
  std::filesystem::create_directories(folder_);
  for (const auto& name : names) {
    // A 2 × 2 RGBA picture needs 4 × 4 = 16 bytes, all set to 0xff.
    auto image = UIImage::imageWithPixels(2, 2, CGPixelFormat::RGBA8Premultiplied, Bytes(16, 0xff));
    const Bytes png = UIImagePNGRepresentation(image);
    std::ofstream(std::filesystem::path(folder_) / (name + ".png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  ResourceImages::setBundle(NSBundle::bundleWithPath(folder_));
}

TestImages::~TestImages() {
  // The bundle is cleared before its folder is removed.
  ResourceImages::setBundle(nullptr);
  std::error_code ec;
  // The error_code form reports a failed removal in ec instead of throwing out of the destructor.
  std::filesystem::remove_all(folder_, ec);
}
