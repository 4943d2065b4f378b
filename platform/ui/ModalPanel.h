#pragma once
// A panel laid over a screen that offers a choice by its buttons while the
// rest waits (the app's confirm panel, a pop-up menu, the share sheet, a
// modal view with its close button). It is a view in the window, unlike the
// platform's alerts and sheets (ModalAlert); the screen dump lists it with
// them, its buttons numbered in the order panelButtons gives them, and the
// device shell's `alert N` presses button N as a finger does.

#include <memory>
#include <string>
#include <vector>

class UIButton;
class UIView;
class UIWindow;
namespace ScreenDump {
struct Entry;
}

class ModalPanel {
 public:
  virtual ~ModalPanel() = default;

  // The kind the panel is listed as ("ZavoAlertView", "PopMenu").
  virtual std::string panelKind() const = 0;
  // What the panel asks ("放弃编辑?"), empty when it asks nothing in words.
  virtual std::string panelMessage() const { return {}; }
  // Its buttons as they are numbered (a confirm panel's "取消" then "确定").
  virtual std::vector<std::shared_ptr<UIView>> panelButtons() const = 0;

  struct Shown {
    std::shared_ptr<UIView> view;
    ModalPanel* panel = nullptr;
  };
  // The panels a person sees in `window`, the top one first.
  static std::vector<Shown> showing(const std::shared_ptr<UIWindow>& window);
  // The same among a window's dump entries (ScreenDump::entries).
  static std::vector<Shown> showing(const std::vector<ScreenDump::Entry>& entries);

 protected:
  // For a panel that holds its buttons weakly: those still there, in order.
  static std::vector<std::shared_ptr<UIView>> alive(const std::vector<std::weak_ptr<UIButton>>& buttons);
};
