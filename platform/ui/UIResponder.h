#pragma once
// The base of views, screens and the application delegate: the touch
// callbacks, which by default pass the touches up the responder chain, and the
// first-responder role that text input builds on.

#include <memory>
#include <string>
#include <vector>

class UITouch;
class UIEvent;
using UITouchSet = std::vector<std::shared_ptr<UITouch>>;

class UIResponder : public std::enable_shared_from_this<UIResponder> {
 public:
  virtual ~UIResponder() = default;

  virtual std::shared_ptr<UIResponder> nextResponder() const { return nullptr; }

  virtual void touchesBegan_withEvent(const UITouchSet& touches, UIEvent* event);
  virtual void touchesMoved_withEvent(const UITouchSet& touches, UIEvent* event);
  virtual void touchesEnded_withEvent(const UITouchSet& touches, UIEvent* event);
  virtual void touchesCancelled_withEvent(const UITouchSet& touches, UIEvent* event);

  virtual bool canBecomeFirstResponder() const { return false; }
  virtual bool becomeFirstResponder() { return false; }
  virtual bool canResignFirstResponder() const { return true; }
  virtual bool resignFirstResponder() { return true; }
  virtual bool isFirstResponder() const { return false; }

  // Typed text from the keyboard (the device shell's `type`); responders that
  // take text override it and answer YES.
  virtual bool insertText(const std::string& text);
};
