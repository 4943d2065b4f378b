#pragma once
// A window: the top of a view tree, with a root screen, the key-window role,
// the first responder, and the entry point for touches. Windows start hidden;
// showing one (makeKeyAndVisible) makes its root screen appear.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UIView.h"

class UIViewController;
class TouchDispatcher;

class UIWindow : public UIView {
 public:
  static std::shared_ptr<UIWindow> initWithFrame(const CGRect& frame);
  explicit UIWindow(const CGRect& frame = CGRectZero);
  ~UIWindow() override;

  std::shared_ptr<UIViewController> rootViewController() const { return root_; }
  // The root's view fills the window; when the window is showing, the old
  // root disappears and the new one appears.
  void setRootViewController(const std::shared_ptr<UIViewController>& controller);
  void makeKeyAndVisible();
  void makeKeyWindow();
  bool isKeyWindow() const;
  CGFloat windowLevel() const { return level_; }
  void setWindowLevel(CGFloat level) { level_ = level; }
  void setHidden(bool hidden) override;

  std::shared_ptr<UIResponder> firstResponder() const { return firstResponder_.lock(); }
  void setFirstResponder(const std::shared_ptr<UIResponder>& responder) { firstResponder_ = responder; }

  // One finger, in window coordinates, along the path a real touch takes:
  // hit-test, gesture recognisers, then the view. touchDown answers the view
  // the finger landed on (null when nothing takes it).
  std::shared_ptr<UIView> touchDown(CGPoint point, int tapCount = 1);
  void touchMove(CGPoint point);
  void touchUp(CGPoint point);
  void touchCancel();
  // No further tap follows: recognisers waiting for more taps fail now.
  void endTapSequence();
  bool isTouching() const;

  std::shared_ptr<UIResponder> nextResponder() const override { return nullptr; }

  // Texts that show on the window for a moment and go by themselves (a
  // toast, the progress overlay's status), kept in the order shown so that a
  // console or a test can say what showed after it has faded. The oldest go
  // once more than kShownTextsKept wait to be taken.
  struct ShownText {
    std::string kind;
    std::string text;
  };
  static constexpr std::size_t kShownTextsKept = 64;
  void recordShownText(const std::string& kind, const std::string& text);
  // The texts recorded since the last call, oldest first.
  std::vector<ShownText> takeShownTexts();
  // How many texts were ever recorded (taken or not): a console sees that one
  // showed without taking it.
  std::uint64_t shownTextsRecorded() const { return shownTextsRecorded_; }

 private:
  std::shared_ptr<UIViewController> root_;
  std::weak_ptr<UIResponder> firstResponder_;
  CGFloat level_ = 0;
  std::unique_ptr<TouchDispatcher> touches_;
  std::deque<ShownText> shownTexts_;
  std::uint64_t shownTextsRecorded_ = 0;
};
