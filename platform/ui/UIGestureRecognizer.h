#pragma once
// The base of tap and swipe recognisers. A recogniser sees the touches of its
// view (and of the view's subviews) before the view does. Once it recognises,
// its actions run in the order they were added, and the view's touch is
// cancelled when cancelsTouchesInView is on. A recogniser that requires
// another to fail waits until that one fails, and fails itself if the other
// recognises.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/ui/UIResponder.h"
#include "platform/ui/UITypes.h"

class UIView;
class UIGestureRecognizer;

class UIGestureRecognizerDelegate {
 public:
  virtual ~UIGestureRecognizerDelegate() = default;
  virtual bool gestureRecognizerShouldBegin(UIGestureRecognizer&) { return true; }
  virtual bool gestureRecognizer_shouldReceiveTouch(UIGestureRecognizer&, UITouch&) { return true; }
  virtual bool gestureRecognizer_shouldRecognizeSimultaneouslyWithGestureRecognizer(UIGestureRecognizer&,
                                                                                     UIGestureRecognizer&) {
    return false;
  }
};

class UIGestureRecognizer : public std::enable_shared_from_this<UIGestureRecognizer> {
 public:
  using Action = std::function<void(UIGestureRecognizer&)>;

  UIGestureRecognizer() = default;
  virtual ~UIGestureRecognizer() = default;
  UIGestureRecognizer(const UIGestureRecognizer&) = delete;
  UIGestureRecognizer& operator=(const UIGestureRecognizer&) = delete;

  // Adding the same target and action name twice keeps one. A target given as a
  // shared object is held weakly; its action is skipped once it is gone.
  void addTarget_action(const std::shared_ptr<void>& target, const std::string& action, Action fn);
  void removeTarget_action(const void* target, const std::string& action);

  UIGestureRecognizerState state() const { return state_; }
  std::shared_ptr<UIView> view() const { return view_.lock(); }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool on);
  bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
  void setCancelsTouchesInView(bool on) { cancelsTouchesInView_ = on; }
  bool delaysTouchesBegan() const { return delaysTouchesBegan_; }
  void setDelaysTouchesBegan(bool on) { delaysTouchesBegan_ = on; }
  bool delaysTouchesEnded() const { return delaysTouchesEnded_; }
  void setDelaysTouchesEnded(bool on) { delaysTouchesEnded_ = on; }
  std::shared_ptr<UIGestureRecognizerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<UIGestureRecognizerDelegate>& d) { delegate_ = d; }

  void requireGestureRecognizerToFail(const std::shared_ptr<UIGestureRecognizer>& other);

  // Where the last touch it saw is, in `view`'s coordinates (window when null).
  CGPoint locationInView(const std::shared_ptr<UIView>& view) const;
  NSUInteger numberOfTouches() const { return touching_ ? 1 : 0; }

  // ---- Used by the touch dispatcher.
  void attachToView(const std::weak_ptr<UIView>& view) { view_ = view; }
  void deliverBegan(const UITouchSet& touches, UIEvent* event);
  void deliverMoved(const UITouchSet& touches, UIEvent* event);
  void deliverEnded(const UITouchSet& touches, UIEvent* event);
  void deliverCancelled(const UITouchSet& touches, UIEvent* event);
  // Back to Possible for a new gesture when the last one is over.
  void prepareForNewGesture();
  void failNow();
  bool isRecognized() const;
  bool isAwaitingOthers() const { return pending_; }
  bool isTerminal() const;
  // Still possible and waiting for more touches (a second tap).
  virtual bool isWaitingForMoreTouches() const { return false; }
  bool isRequiredToFail(const UIGestureRecognizer& other) const;

 protected:
  // Subclasses move the state: Ended (or Began/Changed) to recognise, Failed.
  void setState(UIGestureRecognizerState state);
  virtual void touchesBegan_withEvent(const UITouchSet&, UIEvent*) {}
  virtual void touchesMoved_withEvent(const UITouchSet&, UIEvent*) {}
  virtual void touchesEnded_withEvent(const UITouchSet&, UIEvent*) {}
  virtual void touchesCancelled_withEvent(const UITouchSet&, UIEvent*) { setState(UIGestureRecognizerState::Cancelled); }
  virtual void reset() {}

 private:
  struct Target {
    const void* key;
    std::weak_ptr<void> target;
    bool held;
    std::string action;
    Action fn;
  };
  void fire();
  void recognize(UIGestureRecognizerState state);
  void dependencyResolved();
  bool anyRequiredStillPossible() const;
  bool anyRequiredRecognized() const;

  std::vector<Target> targets_;
  std::weak_ptr<UIView> view_;
  UIGestureRecognizerState state_ = UIGestureRecognizerState::Possible;
  bool enabled_ = true;
  bool cancelsTouchesInView_ = true;
  bool delaysTouchesBegan_ = false;
  bool delaysTouchesEnded_ = true;
  std::weak_ptr<UIGestureRecognizerDelegate> delegate_;
  std::vector<std::weak_ptr<UIGestureRecognizer>> required_;
  std::vector<std::weak_ptr<UIGestureRecognizer>> dependants_;
  bool pending_ = false;
  UIGestureRecognizerState pendingState_ = UIGestureRecognizerState::Ended;
  std::weak_ptr<UITouch> lastTouch_;
  CGPoint lastWindowPoint_;
  bool touching_ = false;
};
