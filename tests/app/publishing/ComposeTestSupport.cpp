/*
 * Builds a signed-in app whose key window shows a navigation controller around an empty root
 * screen, with a loopback server given default replies, then drives the compose screen by finger,
 * keyboard and picker answers. SetUp turns on fault collecting so that TearDown can fail the test
 * for each fault still held. TearDown first lets replies and timers settle. `present` must run
 * before `pick`, `type`, `tapTool` or `tapSend`, since they all reach the screen through
 * `compose`. `afterTheSubmit` ties the works reads to a flag shared with the submit's matcher, so
 * those reads answer only once the submit has arrived.
 */
#include "tests/app/publishing/ComposeTestSupport.h"

#include "app/frame/views/ZavoAtTextView.h"
#include "app/publishing/picker/ELCImagePickerController.h"
#include "platform/image/UIImage.h"
#include "platform/ui/Finger.h"
#include "platform/ui/ModalAlert.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIFaults.h"
#include "platform/ui/UINavigationController.h"

void ComposeTest::SetUp() {
  FrameTest::SetUp();
  UIFaults::setCollecting(true);
  signIn("token-abc", "7");
  resetServer();
  window = showKeyWindow();
  root = std::make_shared<UIViewController>();
  window->setRootViewController(UINavigationController::initWithRootViewController(root));
  // Lets the root screen appear before a test presents anything on it.
  RunLoopTesting::runUntilIdle();
}

void ComposeTest::resetServer() {
  server.reset();
  server.replyByDefault("SjUserCenter", "user_profile",
                        LoopbackServer::Reply::json({{"status", 1}, {"data", {{"user_id", "7"}, {"user_name", "小明"}}}}));
  // The works a work's first submit reads before it goes: none yet.
  const Value none = {{"status", 1}, {"data", {{"feedList", Value::array()}, {"total_page", 0}, {"total_count", 0}}}};
  // Both reads share the same empty page, so a read made before any conditional reply matches
  // finds no works.
  server.replyByDefault("SjIndex", "index", LoopbackServer::Reply::json(none));
  server.replyByDefault("SjActivity", "actWorks", LoopbackServer::Reply::json(none));
}

void ComposeTest::afterTheSubmit(LoopbackServer::Reply submit, std::vector<LoopbackServer::Reply> reads, bool square) {
  // The matchers below capture this shared pointer by copy, so they all see one flag. Nothing here
  // clears it once it is set.
  auto submitted = submitted_;
  server.replyWhen(
      square ? "SjSecUserCenter" : "SjActivity", square ? "submitPost" : "postAct",
      [submitted](const LoopbackServer::Request&) {
        *submitted = true;
        // Flips the flag and still matches, so this call gets `submit` and the reads registered
        // below start matching from then on.
        return true;
      },
      std::move(submit));
  // Registers one conditional reply per entry of `reads`, each gated on the flag. Before the
  // submit arrives none of them match.
  for (auto& read : reads) {
    server.replyWhen(
        square ? "SjIndex" : "SjActivity", square ? "index" : "actWorks",
        [submitted](const LoopbackServer::Request&) { return submitted->load(); }, std::move(read));
  }
}

void ComposeTest::TearDown() {
  // Settles pending replies and five seconds of timers before alerts are dismissed and faults are
  // taken, so late faults are still counted.
  waitForReplies();
  RunLoopTesting::advance(5);
  ModalAlert::dismissAllForTesting();
  for (const auto& f : UIFaults::take()) ADD_FAILURE() << "unexpected fault " << f.kind << ": " << f.message;
  UIFaults::setCollecting(false);
  // Releases the screen before the base fixture tears the app down.
  compose.reset();
  FrameTest::TearDown();
}

void ComposeTest::present(const std::shared_ptr<PublishViewController>& screen) {
  compose = screen;
  root->presentViewController_animated_completion(UINavigationController::initWithRootViewController(screen), true);
  // The presentation is animated; one second lets it finish before the loads the screen makes on
  // appearing are awaited.
  RunLoopTesting::advance(1);
  waitForReplies();
}

std::shared_ptr<UIImage> ComposeTest::photo(std::size_t side, std::uint8_t shade) {
  Bytes pixels(side * side * 3);
  // RGB8 takes 3 bytes a pixel, and each byte wraps modulo 256. For example, shade 20 gives bytes
  // 20..26, then 20 again.
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(shade + i % 7);
  return UIImage::imageWithPixels(side, side, CGPixelFormat::RGB8, std::move(pixels));
}

void ComposeTest::pick(std::size_t count, std::size_t side) {
  // Opened by a finger on the tool bar's "+", so the answer dismisses the
  // picker, not the screen.
  tapTool("+");
  const auto picker = std::dynamic_pointer_cast<ELCImagePickerController>(compose->presentedViewController());
  ASSERT_TRUE(picker) << "the photo picker is up";
  std::vector<PickedPhotoInfo> infos;
  for (std::size_t i = 0; i < count; ++i) {
    PickedPhotoInfo info;
    info.mediaType = "ALAssetTypePhoto";
    // The shade counts the photos already held, so new photos differ from earlier ones. For
    // example, 2 held and i = 1 gives 60. At 13 it wraps, since 260 becomes 4.
    info.originalImage = photo(side, static_cast<std::uint8_t>(20 * (compose->imageArray().size() + i)));
    info.referenceURL = "assets-library://asset/" + std::to_string(i);
    infos.push_back(std::move(info));
  }
  // Answers through the delegate call directly rather than by tapping inside the picker.
  compose->elcImagePickerController_didFinishPickingMediaWithInfo(*picker, infos);
  RunLoopTesting::advance(1);
}

void ComposeTest::type(const std::string& text) {
  ASSERT_TRUE(compose->textView()->type(text));
  RunLoopTesting::runUntilIdle();
}

void ComposeTest::tapTool(const std::string& image) {
  std::shared_ptr<UIView> tool;
  // If several views show `image`, the last one listed wins.
  for (const auto& entry : ScreenDump::entries(window))
    if (entry.line.image == image) tool = entry.view;
  ASSERT_TRUE(tool) << "no tool shows " << image;
  ASSERT_TRUE(Finger::tap(tool)) << Finger::lastError();
  RunLoopTesting::advance(1);
}

void ComposeTest::tapSend() {
  // Fails here, with a clear cause, when the send item is missing or disabled, before the finger
  // tap is tried.
  ASSERT_TRUE(compose->sendItem());
  ASSERT_TRUE(compose->sendItem()->isEnabled());
  ASSERT_TRUE(Finger::tap("发送")) << Finger::lastError();
  RunLoopTesting::runUntilIdle();
}
