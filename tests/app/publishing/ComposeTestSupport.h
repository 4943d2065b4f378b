#pragma once
// A signed-in app with the compose screen presented from a root screen as
// the tab bar presents it, against a loopback server; photos "picked" as the
// photo picker hands them over.

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "app/publishing/PublishViewController.h"
#include "tests/app/frame/FrameTestSupport.h"

class ComposeTest : public FrameTest {
 public:
  static std::shared_ptr<UIImage> photo(std::size_t side, std::uint8_t shade);

 protected:
  void SetUp() override;
  void TearDown() override;

  // Forgets requests and replies, keeping the profile the screen loads and
  // the works a submit reads first (none).
  void resetServer();
  // The square's submit (an activity's, SjActivity/postAct, unless `square`)
  // answers `submit` once; the reads of the works (SjIndex/index, or
  // SjActivity/actWorks) that come after it answer `reads` in turn.
  void afterTheSubmit(LoopbackServer::Reply submit, std::vector<LoopbackServer::Reply> reads, bool square = true);
  // Presents `screen` in a navigation controller of its own and lets it appear.
  void present(const std::shared_ptr<PublishViewController>& screen);
  // The picker opened with the tool bar's "+", then its answer with `count`
  // photos of `side` pixels, each a colour of its own.
  void pick(std::size_t count, std::size_t side = 8);
  // Types at the end of the text as a person would.
  void type(const std::string& text);
  // Taps "发送" in the navigation bar with a finger.
  void tapSend();
  // Taps the tool bar's tool showing the picture `image` ("smile2" the emoji keys) with a finger.
  void tapTool(const std::string& image);
  // The toasts on the key window.
  std::vector<std::string> toasts() const { return toastTexts(window); }

  std::shared_ptr<UIWindow> window;
  std::shared_ptr<UIViewController> root;
  std::shared_ptr<PublishViewController> compose;

 private:
  // Set once the submit has reached the server (afterTheSubmit).
  std::shared_ptr<std::atomic<bool>> submitted_ = std::make_shared<std::atomic<bool>>(false);
};
