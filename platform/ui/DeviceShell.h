#pragma once
// A text console for the running app: reads commands, acts as a finger would,
// and prints the screen after each.
//
//   tap TEXT | tap #N   tap the view showing TEXT, or view N of the dump
//   type TEXT           type into the focused text input (else the first on screen)
//   back                the back button of the navigation stack on screen
//   tab N               tab N (from 0) of the tab bar on screen
//   alert N             button N of the top alert
//   wait SECONDS        let time pass: advance the clock, run what falls due
//   scroll N | pull down | pull up | select ROW   the list on screen (ListShellCommands.h)
//   screen              print the screen again
//   help, quit
//
// From a terminal it prompts; otherwise it plays its input as a script,
// echoing each command, and stops at the end.

#include <iosfwd>
#include <memory>
#include <string>

class UIWindow;

class DeviceShell {
 public:
  DeviceShell(std::istream& in, std::ostream& out, bool interactive);
  virtual ~DeviceShell() = default;
  DeviceShell(const DeviceShell&) = delete;
  DeviceShell& operator=(const DeviceShell&) = delete;

  static bool standardInputIsTerminal();

  // Runs until quit or the end of the input; answers the exit status.
  int run();
  // One command line; NO after quit.
  bool execute(const std::string& line);

 protected:
  // `type TEXT`: by default the text goes key by key to the key window's
  // first responder, else to the first text input on screen (which begins
  // editing as a tap would); while an alert with a text field shows, to it.
  virtual bool typeText(const std::string& text);
  virtual std::shared_ptr<UIWindow> window() const;
  // Lets queued work run (transitions, callbacks) before the screen is printed.
  virtual void settle();
  void printScreen();
  std::ostream& out() { return out_; }

 private:
  bool back();
  bool selectTab(const std::string& arg);
  bool pressAlert(const std::string& arg);
  bool wait(const std::string& arg);
  void listCommand(const std::string& verb, const std::string& arg);
  bool tap(const std::string& arg);
  void report(const std::string& problem);

  std::istream& in_;
  std::ostream& out_;
  bool interactive_;
};
